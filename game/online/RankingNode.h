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

    /// Fills the row; a missing label or image is skipped.
    void setRow(int no, const std::string& name, const std::string& score, eng::SpriteRef face,
                const std::string& combo, const std::string& knockout);

    const char* typeName() const override { return "RankingNode"; }
};
