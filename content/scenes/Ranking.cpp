// The board scene "Ranking", opened over the result screen: the caption, this run and the
// registered record side by side, the name field and send button, and two masked scrolling
// lists (the best records and those around the player's rank).
#include "content/Module.h"
#include "content/art/characters/CharacterArt.h"
#include "content/ui/BoardRows.h"
#include "content/ui/HomeArt.h"
#include "content/ui/HomeWidgets.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GameText.h"

#include <tuple>

namespace content {

namespace {

using eng::Vec2;

constexpr Vec2 kPanelSize{1236, 856};
constexpr float kListWidth = 576, kListHeight = 346;

eng::Label* small(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                  const std::string& text, Vec2 pos, Vec2 size) {
    eng::Label* l =
        eng::UiKit::label(scene, parent, name, text, {0, 0}, pos, size, eng::TextSize::Small, true);
    l->color = eng::palette::InkSoft;
    return l;
}

struct ScoreLine {
    eng::Image* face;
    eng::Label* score;
    eng::Label* combo;
    eng::Label* knockout;
};

/// One line of the score table: a tag, the character's face, the score, combo and knock-outs.
ScoreLine scoreLine(eng::Scene& scene, eng::GameObject* parent, const std::string& tag,
                    const std::string& prefix, const char* faceName, const char* scoreName,
                    const char* comboName, const char* knockoutName, float y, eng::Color band) {
    eng::Image* line =
        eng::UiKit::panel(scene, parent, prefix + "Line", {0, 0}, {36, y}, {700, 96}, 26);
    line->color = band.mix(eng::Color{1, 1, 1, 1}, 0.7f);
    line->gradientBottom = band.mix(eng::Color{1, 1, 1, 1}, 0.45f);
    line->shadowSize = 0;
    eng::GameObject* l = &line->gameObject();
    eng::Label* t = eng::UiKit::label(scene, l, prefix + "Tag", tag, {0, 0.5f}, {16, 0}, {150, 80},
                                      eng::TextSize::Body, true);
    t->shrinkToFit = true;
    eng::RectTransform* face =
        eng::UiKit::element(scene, l, faceName, {0, 0.5f}, {172, 0}, {78, 78});
    auto* img = face->gameObject().addComponent<eng::Image>();
    img->raycastTarget = false;
    eng::Label* score = eng::UiKit::label(scene, l, scoreName, "", {0, 0.5f}, {262, 0}, {230, 84},
                                          eng::TextSize::Title, true);
    score->align = eng::TextAlign::Right;
    score->color = eng::Color::hex(0xD9641A);
    score->shrinkToFit = true;
    eng::UiKit::label(scene, l, prefix + "Unit", "m", {0, 0.5f}, {494, 6}, {38, 60},
                      eng::TextSize::Body, true);
    // Five digits of combo and of knock-outs fit, shrunk, with a gap between them.
    eng::Label* combo = eng::UiKit::label(scene, l, comboName, "", {0, 0.5f}, {538, 0}, {74, 80},
                                          eng::TextSize::Large, true);
    combo->shrinkToFit = true;
    combo->minShrink = 0.4f;
    eng::Label* ko = eng::UiKit::label(scene, l, knockoutName, "", {0, 0.5f}, {620, 0}, {74, 80},
                                       eng::TextSize::Large, true);
    ko->shrinkToFit = true;
    ko->minShrink = 0.4f;
    return {img, score, combo, ko};
}

/// A titled, masked scrolling list; returns its content (rows stack in it).
eng::RectTransform* list(eng::Scene& scene, eng::GameObject* parent, const std::string& name,
                         const std::string& contentName, const std::string& title, float x) {
    eng::Image* head =
        eng::UiKit::panel(scene, parent, name + "Header", {0, 0}, {x, 430}, {kListWidth, 58}, 20);
    head->color = eng::palette::Secondary;
    head->gradientBottom = eng::palette::SecondaryShade;
    head->shadowSize = 0;
    eng::GameObject* h = &head->gameObject();
    eng::Label* t = eng::UiKit::label(scene, h, name + "Title", title, {0, 0.5f}, {16, 0},
                                      {240, 52}, eng::TextSize::Body);
    t->align = eng::TextAlign::Left;
    for (auto [text, column, width] :
         {std::tuple{"スコア", 3, ui::kColumnScore}, std::tuple{"コンボ", 4, ui::kColumnCombo},
          std::tuple{"撃破", 5, ui::kColumnKnockout}}) {
        // A header may take the gaps beside its column: the words are wider than the numbers.
        // The combo's takes a little of its neighbours' headers too, whose words are shorter.
        const float reach = column == 4 ? ui::kColumnGap * 0.5f : 0;
        eng::Label* c =
            eng::UiKit::label(scene, h, name + "Column" + text, text, {0, 0.5f},
                              {ui::columnX(column) - ui::kColumnGap * 0.5f - reach, 0},
                              {width + ui::kColumnGap + 2 * reach, 48}, eng::TextSize::Small);
        c->shrinkToFit = true;
    }
    eng::ScrollView* sv =
        eng::UiKit::scrollView(scene, parent, name, {0, 0}, {x, 494}, {kListWidth, kListHeight},
                               {kListWidth, kListHeight}, false);
    auto* layout = sv->content->gameObject().addComponent<eng::VerticalLayout>();
    layout->spacing = 6;
    layout->paddingTop = 4;
    layout->paddingBottom = 4;
    sv->content->gameObject().setName(contentName);
    return sv->content.get();
}

void buildRanking(eng::Scene& scene) {
    eng::Canvas* canvas = eng::UiKit::canvas(scene, "RankingCanvas", 100);
    eng::GameObject* root = &canvas->gameObject();
    eng::Image* panel =
        eng::UiKit::panel(scene, root, "RankingPanel", {1, 0}, {-30, 202}, kPanelSize, 44);
    eng::GameObject* p = &panel->gameObject();
    ui::popIn(*p, 0.3f);

    auto* board = scene.createObject("RankingSceneManager")->addComponent<RankingSceneManager>();
    eng::Label* caption = ui::ribbon(scene, p, "CaptionRibbon", "", {-80, -34}, {640, 96});
    caption->gameObject().setName("captionLabel");
    board->captionLabel = caption;
    eng::RectTransform* crown =
        eng::UiKit::element(scene, p, "CaptionCrown", {0.5f, 0}, {-430, -50}, {110, 96});
    crown->gameObject().addComponent<eng::Image>(homeart::crownIcon())->raycastTarget = false;

    // On the panel's corner, clear of the name field's caption below it.
    eng::Button* close = eng::UiKit::button(scene, p, "OnCloseButtonClick", "×", {1, 0}, {-14, -34},
                                            {120, 120}, eng::ButtonStyle::Danger);
    ui::bind(*close, board, &RankingSceneManager::OnCloseButtonClick);
    board->closeButton = close;

    small(scene, p, "ScoreHeader", "スコア", {300, 78}, {230, 40});
    // Shrunk rather than run into each other when the words are long.
    small(scene, p, "ComboHeader", "コンボ", {556, 78}, {100, 40})->shrinkToFit = true;
    small(scene, p, "KnockoutHeader", "撃破", {654, 78}, {76, 40})->shrinkToFit = true;
    ScoreLine now = scoreLine(scene, p, "今回", "NowScore", "nowScoreCharacterImage", "scoreLabel",
                              "comboLabel", "knockoutLabel", 118, eng::palette::Primary);
    ScoreLine best =
        scoreLine(scene, p, "自己ベスト", "HighScore", "highScoreCharacterImage", "highScoreLabel",
                  "highComboLabel", "highKnockoutLabel", 222, eng::palette::Good);
    board->scoreLabel = now.score;
    board->comboLabel = now.combo;
    board->knockoutLabel = now.knockout;
    board->nowScoreCharacterImage = now.face;
    board->highScoreLabel = best.score;
    board->highComboLabel = best.combo;
    board->highKnockoutLabel = best.knockout;
    board->highScoreCharacterImage = best.face;

    // Under the score table: why a send was not registered.
    eng::Label* message = eng::UiKit::label(scene, p, "sendMessageLabel", "", {0, 0}, {36, 330},
                                            {700, 56}, eng::TextSize::Small, true);
    message->color = eng::palette::DangerShade;
    message->shrinkToFit = true;
    board->sendMessageLabel = message;

    // Registering: the name, as long as the service keeps it, and send.
    small(scene, p, "NameCaption", "ランキングに登録する名前", {772, 94}, {420, 40});
    // The field's notices ("up to 32 characters") show on the line under it, above the button.
    eng::InputField* name = eng::UiKit::inputField(scene, p, "nameInputField", "なまえを入力",
                                                   {0, 0}, {772, 134}, {420, 120});
    ui::limitName(*name);
    board->nameInputField = name;
    eng::Button* send = eng::UiKit::button(scene, p, "SendScore", "登録する", {0, 0}, {772, 304},
                                           {420, 120}, eng::ButtonStyle::Good);
    ui::bind(*send, board, &RankingSceneManager::SendScore);
    board->sendScoreButton = send;

    board->scrollViewTopContent = list(scene, p, "TopList", "scrollViewTopContent", "TOP 30", 30);
    board->scrollViewMyRankContent =
        list(scene, p, "MyRankList", "scrollViewMyRankContent", "あなたの周辺", 630);

    board->rankingNodeTemplate = eng::Resources::load(ui::kRankingRow);
    board->readingNodeTemplate = eng::Resources::load(ui::kReadingRow);
    board->notFoundNodeTemplate = eng::Resources::load(ui::kNotFoundRow);
    board->unavailableNodeTemplate = eng::Resources::load(ui::kUnavailableRow);
    for (int n = 0; n < art::kCharacterCount; ++n)
        board->faceicons.push_back(art::faceIcon(n));
    board->unknownfaceicon = art::faceIcon(-1);
}

} // namespace

PARTYLINE_CONTENT_MODULE(RankingScene, 500) {
    eng::SceneManager::registerScene("Ranking", [](eng::Scene& s) {
        buildRanking(s);
        gametext::localizeScene(s);
    });
}

} // namespace content
