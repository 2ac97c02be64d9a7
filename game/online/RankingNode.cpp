/*
 * Writes one record into the row's labels and face image, and colours its backdrop.
 */
#include "game/online/RankingNode.h"

namespace {
void setText(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (eng::Label* l = label.get()) l->text = text;
}
} // namespace

void RankingNode::setRow(int no, const std::string& name, const std::string& score,
                         eng::SpriteRef face, const std::string& combo,
                         const std::string& knockout) {
    setText(NoText, std::to_string(no));
    setText(NameText, name);
    setText(ScoreText, score);
    setText(Combo, combo);
    setText(Knockout, knockout);
    // The face is tested before it is moved from. Enabling is set either way, so a row hidden for
    // lack of a picture shows again when refilled with one.
    if (eng::Image* img = CharacterImage.get()) {
        // An image without a picture draws as a plain panel: hide it instead.
        img->setEnabled(face != nullptr);
        img->sprite = std::move(face);
    }
}

void RankingNode::setOwn(bool own) {
    eng::Image* bg = Background.get();
    if (!bg) return;
    // Both gradient ends are set in either case, so unmarking a row restores it fully.
    bg->color = own ? ownTop : normalTop;
    bg->gradientBottom = own ? ownBottom : normalBottom;
}
