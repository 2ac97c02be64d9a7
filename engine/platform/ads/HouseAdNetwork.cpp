/*
 * Serves house ads on a clock of its own: banners and rewarded videos, with load delays, failures
 * and events, all driven by poll(). The ads share the Impl with their network and put their
 * outcomes into one time-ordered queue; poll() moves the clock on and runs what is due. A rewarded
 * ad goes through the phases of RewardState: loadAd() leads to Loaded, show() builds the overlay,
 * and the HouseVideoPlayer on it ends in Done. The entries ads queue hold weak pointers, so an ad
 * dropped early is passed over. Without poll() no load finishes and no handler runs.
 */
#include "engine/platform/ads/HouseAdNetwork.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiKit.h"

#include <cmath>
#include <deque>
#include <optional>

namespace eng::ads {

// Joins code and message with a fixed domain and cause: code 7 with message "x" gives "Code: 7,
// Message: x, Domain: house, Cause: none".
std::string AdError::fullText() const {
    return "Code: " + std::to_string(code) + ", Message: " + message +
           ", Domain: house, Cause: none";
}

// ---- The network's clock and event queue ---------------------------------------------------

struct HouseAdNetwork::Impl {
    HouseAdSettings settings;
    HouseAdTexts texts;
    std::vector<HouseCreative> creatives;
    // Grows by one with each creative taken and is turned into an index by remainder: with 3
    // creatives the counts 0, 1, 2, 3 pick 0, 1, 2, 0.
    size_t nextCreative = 0;
    // Seconds added up by poll() since the network was made. Due times are on this clock, which
    // stands still between polls.
    double now = 0;
    struct Due {
        double at;
        std::function<void()> fn;
    };
    // Kept in the order of scheduling: equal times deliver first-come first-served.
    std::deque<Due> queue;

    // Walks back from the end past entries due later and inserts there, which keeps the queue
    // sorted, as poll() needs when it counts due entries from the front. With now at 10 and a
    // delay of 1.5 the entry is due at 11.5: among 10.5, 11.5 and 12 it lands behind the other
    // 11.5. A negative delay counts as zero.
    void schedule(double delay, std::function<void()> fn) {
        double at = now + std::max(0.0, delay);
        auto it = queue.end();
        while (it != queue.begin() && std::prev(it)->at > at)
            --it;
        queue.insert(it, Due{at, std::move(fn)});
    }
    // Null when there are no creatives, so callers check for it. The pointer goes into
    // `creatives`, which must therefore not change while an ad may still use it; it is filled
    // once, in the network's constructor.
    const HouseCreative* takeCreative() {
        if (creatives.empty()) return nullptr;
        const HouseCreative* c = &creatives[nextCreative % creatives.size()];
        ++nextCreative;
        return c;
    }
    /// The outcome a load gets now: none, or the error the settings ask for.
    std::optional<AdError> loadFailure(const std::string& adUnitId) const {
        // The order of the checks is their precedence: an empty ad unit id fails whatever the
        // settings say, and a failCode of 0 or more wins over noFill.
        if (adUnitId.empty()) return AdError{ErrorCode::InvalidRequest, "The ad unit id is empty."};
        if (settings.failCode >= 0) {
            std::string what = settings.failCode == ErrorCode::NoFill ? "No fill."
                               : settings.failCode == ErrorCode::NetworkError
                                   ? "Network error."
                                   : "The house network was told to fail this load.";
            return AdError{settings.failCode, what};
        }
        if (settings.noFill) return AdError{ErrorCode::NoFill, "No fill."};
        return std::nullopt;
    }
};

namespace {

// Replaces the first "{0}" and returns a pattern without one unchanged: "Reward in {0} s" with 2
// gives "Reward in 2 s".
std::string replaceSeconds(const std::string& pattern, int seconds) {
    std::string out = pattern;
    auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
    return out;
}

Image* badge(Scene& scene, GameObject* parent, const std::string& text, Vec2 anchor, Vec2 pos) {
    Image* b = UiKit::panel(scene, parent, "Badge", anchor, pos, {96, 48}, 14);
    b->color = Color::hex(0xFFD84A);
    b->gradientBottom = Color::hex(0xF5A623);
    b->shadowSize = 0;
    b->borderWidth = 3;
    Label* l = UiKit::label(scene, &b->gameObject(), "BadgeText", text, {0.5f, 0.5f}, {0, 0},
                            {90, 44}, TextSize::Small, true);
    l->shrinkToFit = true;
    return b;
}

// ---- Banner --------------------------------------------------------------------------------

struct BannerState {
    std::string adUnitId;
    AdPosition position = AdPosition::Top;
    Ref<GameObject> view;
    // Stays true once set, so a load that comes due afterwards builds nothing.
    bool destroyed = false;
};

// Calling an empty std::function throws, so without a translator the words pass through as they
// are.
std::string shown(const HouseAdTexts& texts, const std::string& words) {
    return texts.translate ? texts.translate(words) : words;
}

// Builds the banner in the active scene and leaves its root in st.view, through which HouseBanner
// later destroys it. With no open scene it logs a warning and builds nothing. A null creative
// gives empty texts and a default accent, but still the badge.
void buildBanner(BannerState& st, const HouseCreative* creative, const HouseAdTexts& texts) {
    Scene* scene = SceneManager::activeScene();
    if (!scene) {
        Log::warning("House ads: no open scene to show the banner in");
        return;
    }
    Canvas* canvas = UiKit::canvas(*scene, HouseAdNetwork::kBannerName, 4000);
    GameObject* root = &canvas->gameObject();
    const bool top = st.position == AdPosition::Top;
    // A position other than Top is laid out at the bottom edge; the panel's offset of 6 then turns
    // negative to point inward again.
    Vec2 anchor{0.5f, top ? 0.0f : 1.0f};
    Image* panel =
        UiKit::panel(*scene, root, "BannerPanel", anchor, {0, top ? 6.0f : -6.0f}, {960, 150}, 22);
    Color accent = creative ? creative->accent : Color::hex(0x57C7FF);
    panel->color = Color::hex(0xFFFFFF);
    panel->gradientBottom = accent.mix(Color{1, 1, 1, 1}, 0.55f);
    panel->borderColor = accent;
    panel->shadowSize = 16;
    GameObject* p = &panel->gameObject();
    if (creative && creative->icon) {
        RectTransform* iconRt =
            UiKit::element(*scene, p, "BannerIcon", {0, 0.5f}, {24, 0}, {124, 124});
        iconRt->gameObject().addComponent<Image>(creative->icon)->raycastTarget = false;
    }
    // With an icon the text starts at 24 + 124 + 20 = 168, clear of the picture. The headline is
    // then 960 - 168 - 150 = 642 wide, which keeps 150 free on the right for the badge.
    float textLeft = creative && creative->icon ? 168.0f : 36.0f;
    Label* head =
        UiKit::label(*scene, p, "BannerHeadline", creative ? shown(texts, creative->headline) : "",
                     {0, 0}, {textLeft, 18}, {960 - textLeft - 150, 64}, TextSize::Large, true);
    head->align = TextAlign::Left;
    head->shrinkToFit = true;
    Label* body =
        UiKit::label(*scene, p, "BannerBody", creative ? shown(texts, creative->body) : "", {0, 0},
                     {textLeft, 84}, {960 - textLeft - 40, 48}, TextSize::Small, true);
    body->align = TextAlign::Left;
    body->color = palette::InkSoft;
    body->shrinkToFit = true;
    badge(*scene, p, shown(texts, texts.badge), {1, 0}, {-18, 16});
    st.view = root;
}

class HouseBanner : public BannerView {
public:
    HouseBanner(std::shared_ptr<HouseAdNetwork::Impl> net, std::string adUnitId,
                AdPosition position)
        : net_(std::move(net)), state_(std::make_shared<BannerState>()) {
        state_->adUnitId = std::move(adUnitId);
        state_->position = position;
    }
    // The banner stays in the scene no longer than the game holds this object.
    ~HouseBanner() override { destroy(); }

    void loadAd(const AdRequest&) override {
        if (state_->destroyed) return;
        // The queue lives inside the Impl, so an entry that owned the Impl would keep it alive in
        // a circle. Weak pointers also let a dropped banner go at once instead of waiting for its
        // load.
        std::weak_ptr<BannerState> weak = state_;
        std::weak_ptr<HouseAdNetwork::Impl> weakNet = net_;
        net_->schedule(net_->settings.loadDelay, [weak, weakNet] {
            auto st = weak.lock();
            auto net = weakNet.lock();
            if (!st || !net || st->destroyed) return;
            // Success or failure is decided when the load comes due, by the settings of that
            // moment. A failed load leaves a banner that is already up in place.
            if (auto failure = net->loadFailure(st->adUnitId)) {
                Log::info("House ads: the banner did not load: " + failure->fullText());
                return;
            }
            // A repeated load replaces the banner; without this the old one would stay in the
            // scene beneath the new.
            if (st->view) GameObject::destroy(st->view.get());
            buildBanner(*st, net->takeCreative(), net->texts);
        });
    }
    // May be called more than once, and the destructor calls it again: the view is reset by then,
    // so nothing is destroyed twice.
    void destroy() override {
        state_->destroyed = true;
        if (GameObject* v = state_->view.get()) GameObject::destroy(v);
        state_->view.reset();
    }
    bool isShowing() const override { return bool(state_->view); }

private:
    std::shared_ptr<HouseAdNetwork::Impl> net_;
    std::shared_ptr<BannerState> state_;
};

// ---- Rewarded video ------------------------------------------------------------------------

class HouseRewarded;

// What the ad object, its queued entries and the video player know in common; the ad owns it, the
// others hold it weakly. Loading leads to Loaded, or back to Idle on failure. From Loaded, show()
// leads to Showing, and closing the video to Done, from which a new load may start.
struct RewardState {
    enum class Phase { Idle, Loading, Loaded, Showing, Done } phase = Phase::Idle;
    std::string adUnitId;
    // Points into the network's list; null before the first successful load, or when the list is
    // empty.
    const HouseCreative* creative = nullptr;
    /// The ad object the game holds; null once it was dropped.
    HouseRewarded* owner = nullptr;
};

/// Runs one of the ad's handlers, if the game still holds the ad. The handler is copied first:
/// it may drop the ad (and with it the handler) while it runs.
template <class Pick, class... Args>
void deliver(const std::weak_ptr<RewardState>& weak, Pick pick, Args... args);

class HouseRewarded : public RewardedAd {
public:
    HouseRewarded(std::shared_ptr<HouseAdNetwork::Impl> net, std::string adUnitId)
        : net_(std::move(net)), state_(std::make_shared<RewardState>()) {
        state_->adUnitId = std::move(adUnitId);
        state_->owner = this;
    }
    // A handler may drop the ad while deliver() still holds the state alive; the cleared pointer
    // tells later deliveries that the object is gone.
    ~HouseRewarded() override { state_->owner = nullptr; }

    void loadAd(const AdRequest&) override;
    bool isLoaded() const override { return state_->phase == RewardState::Phase::Loaded; }
    void show() override;

private:
    std::shared_ptr<HouseAdNetwork::Impl> net_;
    std::shared_ptr<RewardState> state_;
};

template <class Pick, class... Args>
void deliver(const std::weak_ptr<RewardState>& weak, Pick pick, Args... args) {
    auto st = weak.lock();
    if (!st || !st->owner) return;
    // The handler is looked up at delivery, so one set after loadAd() but before the outcome is
    // due still gets its call. An unset handler is passed over.
    auto handler = pick(st->owner->events);
    if (handler) handler(args...);
}

/// The video overlay: plays the ad's creative for the video's length, then pays; the close
/// button ends it at any time (before the end: without the reward).
class HouseVideoPlayer : public Component {
public:
    const char* typeName() const override { return "HouseVideoPlayer"; }

    // Both links are weak because the overlay belongs to the scene and may outlive the ad and its
    // network. The video then plays on and closes without reaching a handler.
    std::weak_ptr<HouseAdNetwork::Impl> net;
    std::weak_ptr<RewardState> ad;
    // Must be above zero, since update() divides by it; buildVideo() sees to that.
    float length = 5;
    Ref<Slider> progress;
    Ref<Label> countdown;
    std::string countdownText, rewardedText;
    Reward reward;

    void update() override {
        if (closed_) return;
        elapsed_ += Time::unscaledDeltaTime();
        // At 2.5 of 5 seconds the bar stands at 0.5. The cap at 1 is needed because the overlay
        // stays open after the end until it is closed.
        if (Slider* s = progress.get()) s->setValue(std::min(1.0f, elapsed_ / length));
        // The flag makes a video pay once, however long it stays open. The reward is queued here,
        // so it reaches the game before an onAdClosed that is queued later, even at the same clock
        // time.
        if (!rewarded_ && elapsed_ >= length) {
            rewarded_ = true;
            if (auto n = net.lock()) {
                auto weak = ad;
                Reward r = reward;
                n->schedule(0, [weak, r] {
                    deliver(
                        weak, [](RewardedAdEvents& e) { return e.onUserEarnedReward; }, r);
                });
            }
        }
        if (Label* l = countdown.get()) {
            // Rounded up, so 0 appears only at the end: at 3.2 of 5 seconds, 1.8 are left and 2 is
            // shown.
            int left = int(std::ceil(std::max(0.0f, length - elapsed_)));
            l->text = rewarded_ ? rewardedText : replaceSeconds(countdownText, left);
        }
    }
    // The phase changes at once, so the game may load again right away, while onAdClosed waits in
    // the queue for a poll.
    void close() {
        if (closed_) return;
        // Set before the object is destroyed: onDestroy() then finds the video closed and does not
        // queue a second onAdClosed.
        closed_ = true;
        if (auto st = ad.lock()) st->phase = RewardState::Phase::Done;
        if (auto n = net.lock()) {
            auto weak = ad;
            n->schedule(
                0, [weak] { deliver(weak, [](RewardedAdEvents& e) { return e.onAdClosed; }); });
        }
        GameObject::destroy(&gameObject());
    }
    // A scene change under the overlay ends the video as a close would.
    void onDestroy() override {
        if (closed_) return;
        closed_ = true;
        if (auto st = ad.lock()) st->phase = RewardState::Phase::Done;
        if (auto n = net.lock()) {
            auto weak = ad;
            n->schedule(
                0, [weak] { deliver(weak, [](RewardedAdEvents& e) { return e.onAdClosed; }); });
        }
    }

private:
    float elapsed_ = 0;
    bool rewarded_ = false;
    bool closed_ = false;
};

// Builds the overlay from the creative chosen at load time and starts its player. It returns false
// before creating anything when no scene is open, so show() can leave the ad as it was.
bool buildVideo(HouseAdNetwork::Impl& net, const std::shared_ptr<RewardState>& st,
                const std::weak_ptr<HouseAdNetwork::Impl>& weakNet) {
    Scene* scene = SceneManager::activeScene();
    if (!scene) return false;
    const HouseCreative* c = st->creative;
    Color accent = c ? c->accent : Color::hex(0x57C7FF);

    Canvas* canvas = UiKit::canvas(*scene, HouseAdNetwork::kVideoName, 5000);
    GameObject* root = &canvas->gameObject();
    // The backdrop takes every press: nothing under the video can be used while it plays.
    RectTransform* backRt = UiKit::element(*scene, root, "VideoBackdrop", {0, 0}, {0, 0}, {0, 0});
    backRt->stretch();
    backRt->gameObject().addComponent<Image>()->color = Color::hex(0x0B0818, 0.94f);

    Image* screen =
        UiKit::panel(*scene, root, "VideoScreen", {0.5f, 0.5f}, {0, -30}, {1360, 760}, 30);
    screen->color = accent.mix(Color{1, 1, 1, 1}, 0.35f);
    screen->gradientBottom = accent.mix(Color::hex(0x1A1033), 0.45f);
    screen->borderColor = Color{1, 1, 1, 0.9f};
    GameObject* sp = &screen->gameObject();
    // The video's picture stays inside its screen.
    sp->addComponent<Mask>();

    // Sun rays behind the figure: a few soft wedges, the house look's "something is happening".
    {
        VectorArt rays;
        rays.name = "HouseAdRays";
        for (int i = 0; i < 12; ++i) {
            // Wedges start every 30 degrees and are pi / 14, about 12.9 degrees, wide, which
            // leaves gaps of about 17 between them.
            float a0 = 2 * kPi * float(i) / 12.0f, a1 = a0 + kPi / 14.0f;
            VectorShape s;
            s.points = {{0, 0},
                        {std::cos(a0) * 10, std::sin(a0) * 10},
                        {std::cos(a1) * 10, std::sin(a1) * 10}};
            s.fill = Color{1, 1, 1, 0.16f};
            rays.add(s);
        }
        RectTransform* rr =
            UiKit::element(*scene, sp, "VideoRays", {0.3f, 0.55f}, {0, 0}, {900, 900});
        auto* img = rr->gameObject().addComponent<Image>(Sprite::create(rays));
        img->raycastTarget = false;
    }
    RectTransform* figRt =
        UiKit::element(*scene, sp, "VideoFigure", {0.3f, 0.5f}, {0, 10}, {560, 620});
    // The skeleton figure comes first, then the icon in its place; with neither, the spot stays
    // empty.
    if (c && c->figure) {
        auto* fig = figRt->gameObject().addComponent<SkeletonGraphic>(c->figure);
        fig->setPixelsPerUnit(230);
        fig->setAnchor({0.5f, 0.92f});
        if (!c->figureAnimation.empty()) fig->setInitialAnimation(c->figureAnimation, true, 1.0f);
    } else if (c && c->icon) {
        figRt->gameObject().addComponent<Image>(c->icon)->raycastTarget = false;
    }
    Label* head = UiKit::label(*scene, sp, "VideoHeadline", c ? shown(net.texts, c->headline) : "",
                               {1, 0}, {-40, 150}, {680, 130}, TextSize::Huge * 0.75f);
    head->shrinkToFit = true;
    head->align = TextAlign::Center;
    Label* body = UiKit::label(*scene, sp, "VideoBody", c ? shown(net.texts, c->body) : "", {1, 0},
                               {-40, 300}, {680, 200}, TextSize::Large);
    body->wrap = true;
    body->shrinkToFit = true;
    if (c && c->icon) {
        RectTransform* iconRt =
            UiKit::element(*scene, sp, "VideoIcon", {1, 0}, {-300, 520}, {200, 200});
        iconRt->gameObject().addComponent<Image>(c->icon)->raycastTarget = false;
    }
    badge(*scene, sp, shown(net.texts, net.texts.badge), {0, 0}, {24, 20});
    Slider* bar = UiKit::bar(*scene, sp, "VideoProgress", {0.5f, 1}, {0, -26}, {1280, 30},
                             Color::hex(0xFFE066), Color::hex(0xF5A623));
    // Hangs on the root, as the close button does, and not on the screen, whose mask would
    // otherwise apply to it. This first text stands until the player's first update().
    Label* count = UiKit::label(*scene, root, "VideoCountdown",
                                replaceSeconds(shown(net.texts, net.texts.countdown),
                                               int(std::ceil(net.settings.videoSeconds))),
                                {0.5f, 1}, {0, -40}, {1200, 70}, TextSize::Large);

    Button* close = UiKit::button(*scene, root, HouseAdNetwork::kCloseButtonName,
                                  shown(net.texts, net.texts.close), {1, 0}, {-36, 36}, {240, 120},
                                  ButtonStyle::Plain);

    // The player gets its own length, texts and reward, so settings changed while a video runs do
    // not alter it.
    auto* player = root->addComponent<HouseVideoPlayer>();
    player->net = weakNet;
    player->ad = st;
    // A length of 0 or below becomes 0.1, which keeps elapsed_ / length defined.
    player->length = std::max(0.1f, net.settings.videoSeconds);
    player->progress = bar;
    player->countdown = count;
    player->countdownText = shown(net.texts, net.texts.countdown);
    player->rewardedText = shown(net.texts, net.texts.rewarded);
    player->reward = net.settings.reward;
    Ref<HouseVideoPlayer> ref(player);
    close->addListener([ref] {
        if (HouseVideoPlayer* p = ref.get()) p->close();
    });
    return true;
}

void HouseRewarded::loadAd(const AdRequest&) {
    using Phase = RewardState::Phase;
    // A load already under way or a video on screen makes the call do nothing, without an event.
    // From Loaded a new load is allowed and takes the next creative.
    if (state_->phase == Phase::Loading || state_->phase == Phase::Showing) return;
    state_->phase = Phase::Loading;
    std::weak_ptr<RewardState> weak = state_;
    std::weak_ptr<HouseAdNetwork::Impl> weakNet = net_;
    net_->schedule(net_->settings.loadDelay, [weak, weakNet] {
        auto st = weak.lock();
        auto net = weakNet.lock();
        if (!st || !net || st->phase != Phase::Loading) return;
        if (auto failure = net->loadFailure(st->adUnitId)) {
            // The phase is set before the handler runs, so onAdFailedToLoad may call loadAd()
            // again at once; in Loading that call would be ignored.
            st->phase = Phase::Idle;
            AdError e = *failure;
            deliver(
                weak, [](RewardedAdEvents& ev) { return ev.onAdFailedToLoad; }, e);
            return;
        }
        st->creative = net->takeCreative();
        // Set before the event for the same reason: onAdLoaded may call show() directly.
        st->phase = Phase::Loaded;
        deliver(
            weak, [](RewardedAdEvents& ev) { return ev.onAdLoaded; }, std::string());
    });
}

// Results are queued, never delivered inside the call, so the game's handlers run from poll().
void HouseRewarded::show() {
    using Phase = RewardState::Phase;
    std::weak_ptr<RewardState> weak = state_;
    auto fail = [&](std::string why) {
        AdError e{ErrorCode::InternalError, std::move(why)};
        net_->schedule(0, [weak, e] {
            deliver(
                weak, [](RewardedAdEvents& ev) { return ev.onAdFailedToShow; }, e);
        });
    };
    if (state_->phase != Phase::Loaded) {
        fail("The ad is not ready to be shown.");
        return;
    }
    if (net_->settings.failToShow) {
        // A show the settings make fail uses the ad up: it must be loaded again.
        state_->phase = Phase::Done;
        fail("The house network was told to fail showing ads.");
        return;
    }
    // Here the phase stays Loaded, so the game can try again once a scene is open.
    if (!buildVideo(*net_, state_, net_)) {
        fail("There is no open scene to show the ad in.");
        return;
    }
    state_->phase = Phase::Showing;
    net_->schedule(0,
                   [weak] { deliver(weak, [](RewardedAdEvents& ev) { return ev.onAdOpening; }); });
}

} // namespace

// ---- The network ---------------------------------------------------------------------------

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, HouseAdTexts texts,
                               std::vector<HouseCreative> creatives)
    : impl_(std::make_shared<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->texts = std::move(texts);
    impl_->creatives = std::move(creatives);
}

HouseAdNetwork::~HouseAdNetwork() = default;

// The callback waits for a poll instead of running inside this call; an empty one is not queued.
void HouseAdNetwork::initialize(std::function<void()> onComplete) {
    if (onComplete) impl_->schedule(0, std::move(onComplete));
}

// The requested size has no effect: buildBanner() lays out a panel of fixed size.
std::unique_ptr<BannerView> HouseAdNetwork::createBanner(const std::string& adUnitId, AdSize,
                                                         AdPosition position) {
    return std::make_unique<HouseBanner>(impl_, adUnitId, position);
}

std::unique_ptr<RewardedAd> HouseAdNetwork::createRewardedAd(const std::string& adUnitId) {
    return std::make_unique<HouseRewarded>(impl_, adUnitId);
}

// A negative step counts as zero and never turns the clock back; entries already due still run.
void HouseAdNetwork::poll(float seconds) {
    impl_->now += std::max(0.0f, seconds);
    // Handlers may schedule more; what they schedule for now waits for the next poll, so one
    // poll never loops on events that keep coming.
    size_t due = 0;
    // With now at 10 and entries at 9, 10 and 11, two are due. If the first handler schedules with
    // no delay, its entry is also at 10 but goes behind the counted ones, so the loop below still
    // takes exactly those two.
    while (due < impl_->queue.size() && impl_->queue[due].at <= impl_->now)
        ++due;
    for (; due > 0 && !impl_->queue.empty(); --due) {
        // The entry leaves the queue before it runs, because the function may insert into the same
        // queue.
        auto fn = std::move(impl_->queue.front().fn);
        impl_->queue.pop_front();
        if (fn) fn();
    }
}

// A load already waiting keeps its delay but takes its outcome from the new settings.
void HouseAdNetwork::setSettings(const HouseAdSettings& settings) {
    impl_->settings = settings;
}

// Refers to the live settings, so a later setSettings() shows through it.
const HouseAdSettings& HouseAdNetwork::settings() const {
    return impl_->settings;
}

} // namespace eng::ads
