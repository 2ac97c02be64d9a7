// The result scene "RankingBoard": the stars won and the total on the left, the reward offer,
// retry and home; the ranking loader that opens the board ("Ranking") over the right side; the
// house banner at the top.
#include "content/Module.h"
#include "content/online/Boards.h"
#include "content/online/OnlineSetup.h"
#include "content/ui/HomeArt.h"
#include "content/ui/HomeWidgets.h"
#include "content/ui/HudArt.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/home/RankingController.h"
#include "game/online/AdBanner.h"
#include "game/online/RankingLoader.h"
#include "game/online/RewardMovie.h"
#include "game/state/GameText.h"

namespace content {

namespace {

using eng::Vec2;

// The left column spans 36 to 626. The "Ranking" panel is 1236 wide and sits 30 from the right
// edge, so the two stay apart on a canvas at least 1892 wide; widening either needs that sum
// checked.
constexpr float kColumnX = 36, kColumnWidth = 590;

// Cards share the column's left edge and width, and differ in `y` and height. The caller keeps
// them apart: 176 + 220 = 396, the next starts at 414 and ends at 594, the last starts at 612,
// which leaves gaps of 18.
eng::Image* card(eng::Scene& scene, eng::GameObject* parent, const std::string& name, float y,
                 float height) {
    return eng::UiKit::panel(scene, parent, name, {0, 0}, {kColumnX, y}, {kColumnWidth, height},
                             36);
}

eng::Label* caption(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                    const std::string& text) {
    eng::Label* l = eng::UiKit::label(scene, parent, name, text, {0, 0}, {30, 18}, {420, 50},
                                      eng::TextSize::Body, true);
    l->align = eng::TextAlign::Left;
    l->color = eng::palette::InkSoft;
    return l;
}

/// A star and a big number on a result card.
eng::Label* starNumber(eng::Scene& scene, eng::GameObject* parent, const std::string& labelName,
                       float fontSize, float iconSize) {
    // Anchored to the card's bottom left, so the negative y lifts the icon from the lower edge
    // whatever the card's height.
    eng::RectTransform* icon = eng::UiKit::element(scene, parent, labelName + "Icon", {0, 1},
                                                   {40, -22}, {iconSize, iconSize});
    icon->gameObject().addComponent<eng::Image>(hud::starIcon())->raycastTarget = false;
    // The width follows from the icon: for 120 it is 590 - 120 - 100 = 370, so the label runs from
    // 184 to 554 and starts 24 after the icon's end at 160. An icon of 90 gives 400 and the same
    // gap. Longer numbers shrink to fit.
    eng::Label* l = eng::UiKit::label(scene, parent, labelName, "0", {1, 1}, {-36, -16},
                                      {kColumnWidth - iconSize - 100, iconSize + 10}, fontSize);
    l->align = eng::TextAlign::Right;
    l->color = eng::Color::hex(0xFFD23B);
    l->outlineColor = eng::Color::hex(0x7A3B00);
    l->shrinkToFit = true;
    return l;
}

void buildRankingBoard(eng::Scene& scene) {
    eng::Canvas* canvas = eng::UiKit::canvas(scene, "RankingBoardCanvas");
    eng::GameObject* root = &canvas->gameObject();
    ui::backdrop(scene, root, "Background", homeart::resultBackground());

    // The banner takes the top centre; the title sits to its left.
    eng::Image* title =
        eng::UiKit::panel(scene, root, "ResultTitle", {0, 0}, {kColumnX, 34}, {400, 110}, 28);
    title->color = eng::palette::Primary;
    title->gradientBottom = eng::palette::PrimaryShade;
    eng::Label* titleText =
        eng::UiKit::label(scene, &title->gameObject(), "ResultTitleText", "リザルト", {0.5f, 0.5f},
                          {0, -2}, {360, 96}, eng::TextSize::Title);
    titleText->outlineColor = eng::palette::ButtonOutline;

    eng::Image* won = card(scene, root, "getstarobj", 176, 220);
    caption(scene, &won->gameObject(), "GetStarCaption", "今回のポイントスター");
    // The returned label is not kept or handed to the controller below, so the object's name is
    // what remains to find it by; rename with care. The same goes for the total.
    starNumber(scene, &won->gameObject(), "GetStarText", eng::TextSize::Huge * 1.2f, 120);
    ui::popIn(won->gameObject(), 0.35f);

    eng::Image* total = card(scene, root, "TotalStarPanel", 414, 180);
    caption(scene, &total->gameObject(), "TotalStarCaption", "ポイントスター合計");
    starNumber(scene, &total->gameObject(), "TotalStarText", eng::TextSize::Huge, 90);

    eng::Image* offer = card(scene, root, "rewardobj", 612, 250);
    offer->color = eng::Color::hex(0xF1E9FF);
    offer->gradientBottom = eng::Color::hex(0xD8C6FF);
    eng::GameObject* o = &offer->gameObject();
    eng::RectTransform* film =
        eng::UiKit::element(scene, o, "RewardIcon", {0, 0}, {26, 22}, {120, 120});
    // The icon is decoration and must not take presses, hence no raycast target.
    film->gameObject().addComponent<eng::Image>(homeart::rewardVideoIcon())->raycastTarget = false;
    // The text box ends at 16 + 96 = 112 and the button starts at 250 - 18 - 110 = 122, so longer
    // wording has to shrink rather than grow downwards.
    eng::Label* pitch = eng::UiKit::label(scene, o, "RewardText",
                                          "動画を見ると、今回のスターを\nもう一度もらえる！",
                                          {0, 0}, {160, 16}, {410, 96}, eng::TextSize::Body, true);
    pitch->wrap = true;
    pitch->shrinkToFit = true;
    pitch->align = eng::TextAlign::Left;
    eng::Button* watch = eng::UiKit::button(scene, o, "onRewardPressed", "動画を見る", {0.5f, 1},
                                            {0, -18}, {420, 110}, eng::ButtonStyle::Good);
    auto* movie = o->addComponent<RewardMovie>();
    // Read while the scene is being built; a setting changed afterwards takes effect only when the
    // scene is built again.
    movie->adId = eng::Settings::getString(online::kRewardedUnitId);
    auto* glow = watch->gameObject().addComponent<eng::UiTween>();
    glow->loop = true;
    // A one-second pulse: up 5 percent by 0.5 s and back by 1.0 s. The last key equals the first,
    // so the loop restarts without a jump.
    glow->keys = {{0, {1, 1}},
                  {0.5f, {1.05f, 1.05f}, 1, {}, eng::Ease::InOutQuad},
                  {1.0f, {1, 1}, 1, {}, eng::Ease::InOutQuad}};

    eng::Button* retry =
        ui::iconButton(scene, root, "onRetryPressed", hud::retryIcon(), "リトライ", {0, 1},
                       {kColumnX + 40, -40}, 170, eng::ButtonStyle::Primary);
    // With 170 as its width the button ends at 416 + 170 = 586, 40 short of the column's right
    // edge, mirroring retry, which starts 40 in from the left.
    eng::Button* home =
        ui::iconButton(scene, root, "onHomePressed", hud::homeIcon(), "ホーム", {0, 1},
                       {kColumnX + 380, -40}, 170, eng::ButtonStyle::Secondary);

    auto* loader = scene.createObject("RankingLoader")->addComponent<RankingLoader>();
    // Keeps the address of the shared boards rather than a copy, so the referenced object must
    // outlive the loader.
    loader->RankingBoards = &online::rankingBoards();

    auto* banner = scene.createObject("AdBanner")->addComponent<AdBanner>();
    banner->adUnitId = eng::Settings::getString(online::kBannerUnitId);

    // Created last because it needs the buttons and cards made above. The watch button goes
    // through this controller rather than calling the RewardMovie on the offer card directly.
    auto* result = scene.createObject("RankingController")->addComponent<RankingController>();
    result->retrybutton = &retry->gameObject();
    result->getstarobj = &won->gameObject();
    result->rewardobj = o;
    ui::bind(*retry, result, &RankingController::onRetryPressed);
    ui::bind(*home, result, &RankingController::onHomePressed);
    ui::bind(*watch, result, &RankingController::onRewardPressed);
}

} // namespace

PARTYLINE_CONTENT_MODULE(RankingBoardScene, 500) {
    eng::SceneManager::registerScene("RankingBoard", [](eng::Scene& s) {
        buildRankingBoard(s);
        // Must follow the build, since it can only reach labels that already exist in the scene.
        gametext::localizeScene(s);
    });
}

} // namespace content
