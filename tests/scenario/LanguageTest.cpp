// Every screen a player sees, in both languages: nothing shown in English is left in Japanese,
// nothing overflows its box or shrinks to an unreadable size, the two language switches turn a
// screen around in place and back to the very same Japanese, and the first start follows the
// system's languages. Screenshots of each screen in both languages at 1280x720 go to
// PARTYLINE_SCREENSHOT_DIR (else the test's temporary folder).
#include "content/online/OnlineSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GameText.h"
#include "game/state/GlobalController.h"
#include "game/state/LocalizedText.h"
#include "support/HomeFixture.h"
#include "support/ShotPath.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

using GC = GlobalController;
using eng::net::Record;
using eng::net::Result;

using test::shotPath;

// Decodes first, because the ranges are code points and not UTF-8 bytes. They take in the Japanese
// punctuation, the kana, the common ideographs and the full-width and half-width forms, so a
// single full-width bracket left in an English text already counts. An empty text has none.
bool hasJapanese(const std::string& text) {
    for (char32_t c : eng::Text::decodeUtf8(text))
        if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    return false;
}

// Builds the path from the object up to its root, putting each parent's name in front, as in
// "Canvas/Panel/Title". It is both the place named in failures and the key in localizedTexts(),
// where objects with the same path share one entry.
std::string pathOf(const eng::GameObject& o) {
    std::string p = o.name();
    for (const eng::GameObject* q = o.parent(); q; q = q->parent())
        p = q->name() + "/" + p;
    return p;
}

// One text on screen at the moment of the call. The label pointer is borrowed from the scene, so
// use it before any frame runs or another scene opens.
struct Shown {
    std::string path;
    std::string text;
    const eng::Label* label = nullptr; // null for placeholders and world texts
    bool localized = false;
};

/// What the open scenes show: the text of every active label, every empty input field's
/// placeholder, every field's notice under it and every world text.
std::vector<Shown> shownTexts() {
    std::vector<Shown> out;
    for (const auto& scene : eng::SceneManager::openScenes()) {
        scene->forEachObject([&](eng::GameObject& o) {
            if (!o.activeInHierarchy()) return true;
            const bool localized = o.getComponent<LocalizedText>() != nullptr;
            // An empty or fully transparent label is left out, as the player cannot see it. The
            // checks here are independent, so one object can add several entries.
            if (auto* l = o.getComponent<eng::Label>(); l && !l->text.empty() && l->color.a > 0)
                out.push_back({pathOf(o), l->text, l, localized});
            if (auto* f = o.getComponent<eng::InputField>(); f && f->text().empty())
                out.push_back({pathOf(o), f->placeholder, nullptr, localized});
            // The suffix keeps a notice apart from the placeholder of the same empty field, which
            // would otherwise have the same path and overwrite it in a map keyed by path.
            if (auto* f = o.getComponent<eng::InputField>(); f && !f->notice().empty())
                out.push_back({pathOf(o) + " (notice)", f->notice(), nullptr, localized});
            if (auto* t = o.getComponent<eng::TextMesh>(); t && !t->text.empty())
                out.push_back({pathOf(o), t->text, nullptr, localized});
            return true;
        });
    }
    return out;
}

/// Why a label does not fit its box at 1280x720, or nothing. Fitting by shrinking is fine while
/// the words stay readable: 18 canvas pixels, 12 pixels on a 720-line screen.
std::optional<std::string> misfit(const eng::Label& l) {
    auto* rt = l.gameObject().getComponent<eng::RectTransform>();
    if (!rt) return std::nullopt;
    const eng::Rect r = rt->rect();
    constexpr float kPixelScale = 1280.0f / 1920.0f;
    // A wrapping label is measured within its box's width, so its height is what can go wrong; any
    // other label is measured with 0 as the width.
    const eng::Vec2 size = eng::Text::measure(l.text, l.style(), kPixelScale, l.wrap ? r.w : 0);
    // Nothing measurable cannot overflow, and the divisions below need sizes above zero.
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    // The tighter of the two directions decides the shrinking. A 600x40 text at font size 32 in a
    // 300x40 box gives k = 0.5 and so 16, under the limit of 18, and is reported; at font size 40
    // it would be 20 and pass.
    const float k = std::min(r.w / size.x, r.h / size.y);
    std::ostringstream why;
    // Three separate cases: a shrinking label fails only by becoming too small, a single line only
    // by width, a wrapped one only by height. The slack of 3% and 10% lets a 200 wide box take 206
    // and a 100 high one take 110.
    if (l.shrinkToFit && k < 1 && l.fontSize * k < 18)
        why << "shrinks to " << l.fontSize * k << " px (" << r.w << "x" << r.h << " for " << size.x
            << "x" << size.y << ")";
    else if (!l.shrinkToFit && !l.wrap && size.x > r.w * 1.03f)
        why << "overflows its width (" << r.w << " for " << size.x << ")";
    else if (!l.shrinkToFit && l.wrap && size.y > r.h * 1.1f)
        why << "overflows its height (" << r.h << " for " << size.y << ")";
    else
        return std::nullopt;
    return why.str();
}

/// What covers the notice under an input field: the active labels, buttons and pictures drawn
/// over the line the notice takes (the field's own ancestors, the panels it lies on, aside).
std::vector<std::string> overNotice(const eng::InputField& f) {
    std::vector<std::string> out;
    auto* frt = f.gameObject().getComponent<eng::RectTransform>();
    if (!frt || f.notice().empty()) return out;
    // The field and everything compared with it are taken as canvas bounds, so that objects under
    // different parents share one coordinate space.
    const eng::Rect field = frt->canvasBounds();
    eng::TextStyle style;
    style.size = eng::TextSize::Small;
    const eng::Vec2 size = eng::Text::measure(f.notice(), style, 1280.0f / 1920.0f);
    // The place of the notice is worked out here from its measured size. A field at (100, 200) of
    // 400x60 with a 250x24 notice gives a line from x 116 to 366 and y 266 to 290. Change these
    // offsets together with the place where the field draws its notice.
    const eng::Rect line{field.x + 16, field.y + field.h + 6, size.x, size.y};
    // The walk starts at the field itself, so the set holds the field as well as the panels above
    // it.
    std::set<const eng::GameObject*> ancestors;
    for (const eng::GameObject* a = &f.gameObject(); a; a = a->parent())
        ancestors.insert(a);
    for (const auto& scene : eng::SceneManager::openScenes()) {
        scene->forEachObject([&](eng::GameObject& o) {
            if (!o.activeInHierarchy() || ancestors.count(&o)) return true;
            for (const eng::GameObject* a = o.parent(); a; a = a->parent())
                if (a == &f.gameObject()) return true; // the field's own parts
            auto* rt = o.getComponent<eng::RectTransform>();
            auto* l = o.getComponent<eng::Label>();
            auto* img = o.getComponent<eng::Image>();
            // A button counts through its label or its image. A picture of 5% opacity or less is
            // taken as not drawn, so invisible touch areas do not raise a failure.
            const bool drawn = (l && !l->text.empty()) || (img && img->color.a > 0.05f);
            if (!rt || !drawn) return true;
            const eng::Rect r = rt->canvasBounds();
            // Full-screen layers (backdrops, dims) lie under everything.
            if (r.w >= 1900 && r.h >= 1000) return true;
            // The comparisons are strict: boxes that only share an edge do not overlap.
            if (r.x < line.x + line.w && line.x < r.x + r.w && r.y < line.y + line.h &&
                line.y < r.y + r.h)
                out.push_back(pathOf(o));
            return true;
        });
    }
    return out;
}

// Fixture for the whole screens: ads with short timings, a fixed set of owned characters and a
// fixed star count, so that both languages are checked against the same content. Its helpers
// assume that the scene they act on is already open.
class LanguageTest : public test::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // The game's own ads, with their words.
        eng::Settings::set(content::online::kHouseLoadDelay, 0.2);
        // Both timings are set before startAds(), so they are in place whenever the ads read them.
        eng::Settings::set(content::online::kHouseVideoSeconds, 4.0);
        content::online::startAds();
        // Card 4 is left out on purpose: the tests use it as the locked card, with its price line.
        for (int k : {1, 2, 3, 5, 6, 9, 13})
            GC::characterlevel[size_t(k)] = 1;
        GC::characterlevel[0] = GC::characterlevel[18] = GC::characterlevel[19] = 1;
        GC::totalstarcnt = 2480;
    }
    void TearDown() override {
        // The time scale and the installed device services are global. A test that ends while
        // paused, or stops early at a failed ASSERT, would otherwise hand them on to the next one.
        eng::Time::setTimeScale(1);
        eng::Device::reset();
        HomeFixture::TearDown();
    }

    // A missing field gives the same empty string as a field without a notice. Waiting for ""
    // therefore does not prove that the field exists, while comparing with ASSERT_NE against ""
    // does.
    static std::string textOfNotice(const char* field) {
        eng::GameObject* o = eng::GameObject::find(field);
        auto* f = o ? o->getComponent<eng::InputField>() : nullptr;
        return f ? f->notice() : "";
    }
    static const char* languageName(GC::LANG lang) { return lang == GC::ENGLISH ? "en" : "ja"; }

    /// Everything the screen shows reads in the player's language and fits; a picture of it.
    void check(const std::string& screen) {
        SCOPED_TRACE(screen + " in " + languageName(GC::langsetting));
        for (const Shown& s : shownTexts()) {
            // The one exception is the caption of the language switch, which names Japanese in
            // Japanese while the game is in English. The whole text must match, so a longer text
            // containing it is still checked.
            if (GC::langsetting == GC::ENGLISH && s.text != "日本語") {
                EXPECT_FALSE(hasJapanese(s.text)) << s.path << " shows \"" << s.text << "\"";
            }
            if (s.label) {
                // Placeholders, notices and world texts carry no label and are checked for their
                // language only.
                if (auto why = misfit(*s.label))
                    ADD_FAILURE() << s.path << " \"" << s.text << "\" " << *why;
            }
        }
        for (const auto& scene : eng::SceneManager::openScenes())
            scene->forEachObject([](eng::GameObject& o) {
                if (auto* f = o.getComponent<eng::InputField>(); f && o.activeInHierarchy())
                    for (const std::string& over : overNotice(*f))
                        ADD_FAILURE() << over << " covers the notice \"" << f->notice()
                                      << "\" under " << pathOf(o);
                return true;
            });
        const std::string path =
            shotPath("lang_" + screen + "_" + languageName(GC::langsetting) + ".png");
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(path, 1280, 720));
    }
    /// The texts that follow the language, by object.
    static std::map<std::string, std::string> localizedTexts() {
        // Keeps only texts whose object has a LocalizedText. Comparing two such maps also catches
        // an object that appeared or vanished, not just a changed word.
        std::map<std::string, std::string> m;
        for (const Shown& s : shownTexts())
            if (s.localized) m[s.path] = s.text;
        return m;
    }

    CharacterSelectController& home() {
        // Neither step is checked for null, so the CharacterSelect scene must be open.
        return *eng::GameObject::find("CharacterSelectController")
                    ->getComponent<CharacterSelectController>();
    }
    void selectCard(int k) {
        // Puts the strip of cards straight at card k instead of sending input: card 0 is at -480,
        // card 4 at -1280, card 19 at -4280. The frames after it let the controller take up the
        // new position.
        home().selectpos->anchoredPosition.x = -480.0f - 200.0f * float(k);
        frames(40);
    }
    void openHome() {
        // Choose the language before calling this. The save is written before the scene opens, so
        // the start finds that choice in the file and does not turn to the system's languages.
        CharacterSelectController::prepareGameData();
        GC::saveGameData();
        open("CharacterSelect");
        frames(2);
    }
    void seedBoard() {
        const char* names[] = {"Hayate", "Mika", "Rook", "Aster", "Lilo", "Kite", "Juno"};
        for (int i = 0; i < 14; ++i) {
            Record r("HiScore");
            // Fourteen rows from seven names, so each name comes twice. Scores fall from 4200 to
            // 2250 without a tie, and the step of 5 modulo 18 gives every row a different
            // character: 0, 5, 10, 15, 2 and so on.
            r.set("name", std::string(names[i % 7]));
            r.set("score", 4200.0 - 150 * i);
            r.set("characterid", (i * 5) % 18);
            r.set("knockout", 40 - i);
            r.set("combo", 12 - i / 2);
            auto saved =
                call<Result<Record>>([&](auto done) { OnlineServices::backend()->save(r, done); });
            ASSERT_TRUE(saved.ok());
        }
    }
};

// Walks from home through a run, its result and the account screens, once per language. The board
// is seeded once and serves both passes, and each pass ends logged out so that the next one starts
// from the same state.
TEST_F(LanguageTest, EveryScreenReadsInEitherLanguageAndFits) {
    seedBoard();
    for (GC::LANG lang : {GC::JAPANESE, GC::ENGLISH}) {
        GC::langsetting = lang;
        openHome();
        selectCard(0);
        check("home");
        selectCard(4);
        check("home_locked");
        selectCard(18);
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        frames(30);
        check("home_reset");
        // The panel has to be closed before the next card is confirmed, as it lies over the home
        // screen.
        ASSERT_TRUE(eng::UiSystem::tap("closeInitializePanel"));
        selectCard(19);
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        frames(30);
        check("home_credits");

        GC::Initialize();
        GC::selectedplayerid = 0;
        GC::nowgamemode = GC::MODE_GAME_PREPARE;
        open("MainGame");
        frames(20);
        check("run");
        ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
        frames(20);
        check("pause");
        // The pause is still on here, and a stopped clock would carry over into the result screen.
        eng::Time::setTimeScale(1);

        // Stands in for a finished run: the result values are set by hand before the scene opens,
        // so that its start already finds them.
        GC::iscontinue = true;
        GC::gettotalmileage = 2850;
        GC::selectedplayerid = 2;
        GC::getstarcnt = 37;
        GC::nowknockout = 31;
        GC::bestcombo = 9;
        open("RankingBoard");
        // Waits for the manager to start and finish its work and for the ad banner to exist, so
        // the picture shows the complete screen. The null checks cover frames in which the manager
        // is not there yet.
        ASSERT_TRUE(framesUntil([] {
            eng::GameObject* o = eng::GameObject::find("RankingSceneManager");
            auto* b = o ? o->getComponent<RankingSceneManager>() : nullptr;
            return b && b->hasStarted() && !b->isBusy() && eng::GameObject::find("HouseAdBanner");
        }));
        frames(30);
        check("result");
        // The notices under the name field: a name past the limit, a character the font lacks.
        ASSERT_TRUE(eng::UiSystem::typeText("nameInputField", std::string(40, 'a')));
        frames(2);
        // Without a notice on screen, check() would have nothing to find covered and would pass
        // without testing it.
        ASSERT_NE(textOfNotice("nameInputField"), "");
        check("result_name_too_long");
        ASSERT_TRUE(eng::UiSystem::typeText("nameInputField", ""));
        ASSERT_TRUE(framesUntil([] { return textOfNotice("nameInputField").empty(); }));
        ASSERT_TRUE(framesUntil([] { return interactable("onRewardPressed"); }));
        ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
        frames(60);
        check("reward_video");

        open("Loginsignin");
        frames(2);
        ASSERT_TRUE(eng::UiSystem::typeText("UserName", "x"));
        ASSERT_TRUE(eng::UiSystem::tap("Login"));
        ASSERT_TRUE(framesUntil([] { return textOf("Debug_Text") != ""; }));
        // Emptied again so that check() gets to see the placeholder, which is listed only for an
        // empty field.
        ASSERT_TRUE(eng::UiSystem::typeText("UserName", ""));
        ASSERT_TRUE(framesUntil([] { return textOfNotice("UserName").empty(); }));
        check("login");
        ASSERT_TRUE(eng::UiSystem::typeText("UserName", std::string(40, 'r')));
        frames(2);
        ASSERT_NE(textOfNotice("UserName"), "");
        check("login_name_too_long");
        ASSERT_TRUE(eng::UiSystem::typeText("UserName", ""));
        ASSERT_TRUE(framesUntil([] { return textOfNotice("UserName").empty(); }));
        // Each language signs up under its own name, runner_ja and runner_en, so the second pass
        // does not meet the account made by the first.
        ASSERT_TRUE(
            eng::UiSystem::typeText("UserName", std::string("runner_") + languageName(lang)));
        ASSERT_TRUE(eng::UiSystem::typeText("PassWord", "secret-pass-1"));
        ASSERT_TRUE(eng::UiSystem::tap("Signin"));
        ASSERT_TRUE(framesUntil([] { return textOf("Debug_Text") != "" && !isOpen("x"); }));
        ASSERT_TRUE(eng::UiSystem::tap("Login"));
        ASSERT_TRUE(framesUntil([] { return isOpen("LogOut"); }));
        frames(10);
        check("logout");
        ASSERT_TRUE(eng::UiSystem::tap("Logout_user"));
        ASSERT_TRUE(framesUntil([] { return isOpen("Loginsignin"); }));
    }
}

TEST_F(LanguageTest, TheSwitchesTurnTheHomeScreenAndTheRunAroundAndBackAndSaveTheChoice) {
    GC::langsetting = GC::JAPANESE;
    openHome();
    selectCard(4); // a locked card: the price line is the controller's own words
    // The map holds only texts with a LocalizedText. The price line is written by the controller,
    // so it is kept and compared separately.
    const auto japanese = localizedTexts();
    const std::string lockedLine = textOf("charadetailtext");
    // Guards the comparison further down: two empty maps would be equal and prove nothing.
    ASSERT_FALSE(japanese.empty());
    EXPECT_EQ(textOf("onLanguageButtonPressedCaption"), "English");

    ASSERT_TRUE(eng::UiSystem::tap("onLanguageButtonPressed"));
    frames(2);
    EXPECT_EQ(GC::langsetting, GC::ENGLISH);
    for (const Shown& s : shownTexts())
        if (s.text != "日本語") {
            EXPECT_FALSE(hasJapanese(s.text)) << s.path << ": " << s.text;
        }
    EXPECT_EQ(textOf("onLanguageButtonPressedCaption"), "日本語");
    EXPECT_EQ(textOf("charadetailtext"), "Unlock a new character for " +
                                             std::to_string(home().getNeedOpenCharaStar()) +
                                             " point stars!");

    // Saved at once: the next start reads English.
    GC::langsetting = GC::JAPANESE;
    // The variable was just put back to Japanese, so English can only come from the file.
    GC::loadGameData();
    EXPECT_EQ(GC::langsetting, GC::ENGLISH);

    ASSERT_TRUE(eng::UiSystem::tap("onLanguageButtonPressed"));
    frames(2);
    EXPECT_EQ(localizedTexts(), japanese) << "back to the very same Japanese";
    EXPECT_EQ(textOf("charadetailtext"), lockedLine);

    // The pause panel's switch, with the run and its quest on screen.
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    open("MainGame");
    frames(5);
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    frames(5);
    const auto run = localizedTexts();
    const std::string quest = textOf("questtext");
    // rfind with position 0 tests for a prefix: it gives 0 only if the text begins with the quest
    // heading.
    EXPECT_EQ(quest.rfind("＜クエスト＞", 0), 0u) << quest;
    ASSERT_TRUE(eng::UiSystem::tap("onLanguageButtonPressed"));
    frames(2);
    for (const Shown& s : shownTexts())
        if (s.text != "日本語") {
            EXPECT_FALSE(hasJapanese(s.text)) << s.path << ": " << s.text;
        }
    EXPECT_EQ(textOf("questtext"), "Quest: " + GC::questdetail[GC::ENGLISH][size_t(GC::questnum)]);
    ASSERT_TRUE(eng::UiSystem::tap("onLanguageButtonPressed"));
    frames(2);
    EXPECT_EQ(localizedTexts(), run);
    EXPECT_EQ(textOf("questtext"), quest);
}

TEST_F(LanguageTest, TheFirstStartSpeaksTheSystemsLanguageAndALaterStartTheSavedOne) {
    struct Case {
        std::vector<std::string> system;
        GC::LANG expected;
    } cases[] = {
        {{"ja-JP"}, GC::JAPANESE},
        {{"ja"}, GC::JAPANESE},
        {{"en-GB", "ja"}, GC::ENGLISH},
        {{"fr-FR", "ja-JP"}, GC::JAPANESE}, // the first the game has
        {{"de"}, GC::ENGLISH},
        {{}, GC::ENGLISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system.empty() ? std::string("none") : c.system[0]);
        std::error_code ec;
        // With no save file the scene opens as on a first start. The error code form does not
        // throw if there is nothing to remove.
        std::filesystem::remove(data.file(GC::filename), ec);
        eng::DeviceServices s;
        // Captures a copy of the case, so the installed function does not depend on the loop's
        // reference.
        s.preferredLanguages = [c] { return c.system; };
        eng::Device::install(s);
        // Starts from the opposite language, so the case passes only if the start really changes
        // it: for "de" the game is set to Japanese first and must come up in English.
        GC::langsetting = c.expected == GC::ENGLISH ? GC::JAPANESE : GC::ENGLISH;
        open("CharacterSelect");
        frames(2);
        EXPECT_EQ(GC::langsetting, c.expected);
        EXPECT_EQ(textOf("HomeTitleText"),
                  c.expected == GC::ENGLISH ? "Character Select" : "キャラクターセレクト");
    }
    // Once saved, the save file decides, whatever the system says.
    GC::langsetting = GC::JAPANESE;
    GC::saveGameData();
    // The system now contradicts the save, which shows which of the two wins.
    eng::DeviceServices english;
    english.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
    eng::Device::install(english);
    open("CharacterSelect");
    frames(2);
    EXPECT_EQ(GC::langsetting, GC::JAPANESE);
    // A platform that cannot tell leaves the language as it is.
    std::error_code ec;
    // The Japanese save from the step above has to go, or it would decide the language again.
    std::filesystem::remove(data.file(GC::filename), ec);
    eng::Device::reset();
    GC::langsetting = GC::ENGLISH;
    open("CharacterSelect");
    frames(2);
    EXPECT_EQ(GC::langsetting, GC::ENGLISH);
}

TEST(GameText, EveryTextHasItsEnglishAndEveryLanguageRowIsComplete) {
    std::set<std::string> seen;
    for (const gametext::Entry& e : gametext::entries()) {
        // insert() reports false in second for a text already seen. The Japanese text is the key
        // for tr(), so it may stand in the table only once.
        EXPECT_TRUE(seen.insert(e.japanese).second) << "twice: " << e.japanese;
        EXPECT_NE(std::string(e.english), "") << e.japanese;
        EXPECT_FALSE(hasJapanese(e.english)) << e.japanese << " -> " << e.english;
    }
    for (size_t q = 0; q < size_t(GC::QUEST_NUMBER_COUNT); ++q) {
        EXPECT_FALSE(GC::questdetail[GC::ENGLISH][q].empty()) << q;
        EXPECT_FALSE(hasJapanese(GC::questdetail[GC::ENGLISH][q])) << q;
    }
    EXPECT_EQ(gametext::fill("{0} wants to join you!", "Quillon"), "Quillon wants to join you!");
    EXPECT_EQ(gametext::tr("ホーム", GC::ENGLISH), "Home");
    EXPECT_EQ(gametext::tr("ホーム", GC::JAPANESE), "ホーム");
    // A text the table does not know comes back unchanged, so a missing entry shows its source
    // text instead of nothing.
    EXPECT_EQ(gametext::tr("not in the table", GC::ENGLISH), "not in the table");
}

} // namespace
