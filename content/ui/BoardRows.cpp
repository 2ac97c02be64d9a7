/*
 * Builds the ranking board's rows in code and registers them as templates under the names in the
 * header. Both builders start from one shared panel: the record row adds its cells and stores
 * pointers to them in a RankingNode, while a notice row adds a single centred text. The record
 * cells start with empty text, so a record's values have to be written through the node
 * afterwards. The module body at the end passes the templates' addresses to Resources.
 */
#include "content/ui/BoardRows.h"

#include "content/Module.h"
#include "content/ui/HomeArt.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "game/online/RankingNode.h"
#include "game/state/GameText.h"

namespace content::ui {

namespace {

// Returns the image so that a record row can hand it to its node as the background; buildNotice
// has no use for it.
eng::Image* rowBase(eng::GameObject& root, eng::Color top, eng::Color bottom) {
    auto* rt = root.addComponent<eng::RectTransform>();
    rt->sizeDelta = {0, kRowHeight};
    auto* img = root.addComponent<eng::Image>();
    img->color = top;
    img->gradientBottom = bottom;
    img->cornerRadius = 18;
    img->borderWidth = 3;
    img->borderColor = eng::Color{1, 1, 1, 0.8f};
    return img;
}

// The label is anchored to the row's left edge, halfway up, and its box is 66 - 8 = 58 high. Text
// too long for the column shrinks instead of running into the next one.
eng::Label* cell(eng::GameObject& row, const std::string& name, float x, float width,
                 float size = eng::TextSize::Body) {
    eng::Label* l = eng::UiKit::label(*row.scene(), &row, name, "", {0, 0.5f}, {x, 0},
                                      {width, kRowHeight - 8}, size, true);
    l->shrinkToFit = true;
    return l;
}

void buildRecordRow(eng::GameObject& root) {
    eng::Image* base = rowBase(root, eng::Color::hex(0xFFFFFF), eng::Color::hex(0xF3EEFA));
    auto* node = root.addComponent<RankingNode>();
    node->Background = base;
    // The normal pair repeats the colours given to rowBase above, so a row set back to normal
    // looks as it was built. Change both places together.
    node->normalTop = eng::Color::hex(0xFFFFFF);
    node->normalBottom = eng::Color::hex(0xF3EEFA);
    node->ownTop = eng::Color::hex(0xFFF1B8);
    node->ownBottom = eng::Color::hex(0xFFD36B);
    // columnX gives 6, 72, 138, 296, 420 and 506 for the six columns, so the last one ends at 506
    // + 64 = 570.
    node->NoText = cell(root, "NoText", columnX(0), kColumnRank, eng::TextSize::Large);
    node->NoText->minShrink = 0.4f;
    eng::RectTransform* face = eng::UiKit::element(*root.scene(), &root, "CharacterImage",
                                                   {0, 0.5f}, {columnX(1), 0}, {54, 54});
    auto* img = face->gameObject().addComponent<eng::Image>();
    // Keeps the face picture out of pointer hit tests.
    img->raycastTarget = false;
    node->CharacterImage = img;
    eng::Label* name = cell(root, "NameText", columnX(2), kColumnName);
    name->align = eng::TextAlign::Left;
    name->ellipsis = true;
    node->NameText = name;
    eng::Label* score = cell(root, "ScoreText", columnX(3), kColumnScore, eng::TextSize::Large);
    score->align = eng::TextAlign::Right;
    score->color = eng::Color::hex(0xD9641A);
    score->minShrink = 0.4f;
    node->ScoreText = score;
    node->Combo = cell(root, "Combo", columnX(4), kColumnCombo, eng::TextSize::Small);
    node->Knockout = cell(root, "Knockout", columnX(5), kColumnKnockout, eng::TextSize::Small);
}

// The text goes through gametext::tr when a row is built, not when its template is registered.
void buildNotice(eng::GameObject& root, const std::string& text, eng::Color top,
                 eng::Color bottom) {
    rowBase(root, top, bottom);
    eng::Label* l =
        eng::UiKit::label(*root.scene(), &root, "NoticeText", gametext::tr(text), {0.5f, 0.5f},
                          {0, 0}, {540, kRowHeight - 8}, eng::TextSize::Body, true);
    l->shrinkToFit = true;
}

// Resources is given pointers to these four objects, so they live at namespace scope and not
// inside the module body.
const eng::Template kRecord{kRankingRow, buildRecordRow};
const eng::Template kReading{kReadingRow, [](eng::GameObject& root) {
                                 buildNotice(root, "読み込み中...", eng::Color::hex(0xEAF6FF),
                                             eng::Color::hex(0xD3EBFF));
                             }};
const eng::Template kNotFound{kNotFoundRow, [](eng::GameObject& root) {
                                  buildNotice(root, "まだ記録がありません",
                                              eng::Color::hex(0xFFF7E8), eng::Color::hex(0xF4DFBE));
                              }};
const eng::Template kUnavailable{kUnavailableRow, [](eng::GameObject& root) {
                                     buildNotice(root, "ランキングに接続できません",
                                                 eng::Color::hex(0xFFE3E3),
                                                 eng::Color::hex(0xFFC4C4));
                                 }};

} // namespace

PARTYLINE_CONTENT_MODULE(BoardRows, 400) {
    eng::Resources::add(&kRecord);
    eng::Resources::add(&kReading);
    eng::Resources::add(&kNotFound);
    eng::Resources::add(&kUnavailable);
}

} // namespace content::ui
