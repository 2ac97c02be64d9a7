// One row of a ranking list: rank, face icon, name, score, combo and knock-outs. The row
// template sets the fields; the board fills them.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

class RankingNode : public eng::Behaviour {
public:
    eng::Ref<eng::Label> NoText;
    eng::Ref<eng::Image> CharacterImage;
    eng::Ref<eng::Label> NameText;
    eng::Ref<eng::Label> ScoreText;
    eng::Ref<eng::Label> Combo;
    eng::Ref<eng::Label> Knockout;
    /// The row's backdrop, recoloured for the player's own row; set in the row template.
    eng::Ref<eng::Image> Background;
    /// The backdrop's colours: a row of others, and the player's own.
    eng::Color normalTop{1, 1, 1, 1}, normalBottom{1, 1, 1, 1};
    eng::Color ownTop{1, 0.9f, 0.55f, 1}, ownBottom{1, 0.78f, 0.3f, 1};

    /// Fills the row; a missing label or image is skipped.
    void setRow(int no, const std::string& name, const std::string& score, eng::SpriteRef face,
                const std::string& combo, const std::string& knockout);
    /// Marks the row as the player's own record (or not).
    void setOwn(bool own);

    const char* typeName() const override { return "RankingNode"; }
};
