/*
 * Keeps a component's text in step with the chosen language: update and onActiveChanged compare
 * applied_ with the current setting and call apply when they differ.
 */
#include "game/state/LocalizedText.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/state/GameText.h"

std::string* LocalizedText::target() {
    if (auto* l = gameObject().getComponent<eng::Label>()) return &l->text;
    if (auto* f = gameObject().getComponent<eng::InputField>()) return &f->placeholder;
    if (auto* t = gameObject().getComponent<eng::TextMesh>()) return &t->text;
    return nullptr;
}

void LocalizedText::apply() {
    std::string* text = target();
    if (!text) return;
    // The first apply overwrites whatever stands there, since applied_ is still -1; after that, a
    // text that differs from shown_ is left alone.
    if (applied_ >= 0 && *text != shown_) {
        // Someone else's words now: theirs to keep up to date.
        applied_ = GlobalController::langsetting;
        return;
    }
    shown_ = gametext::tr(key);
    *text = shown_;
    applied_ = GlobalController::langsetting;
}

void LocalizedText::update() {
    if (applied_ != GlobalController::langsetting) apply();
}

void LocalizedText::onActiveChanged(bool active) {
    if (active && applied_ != GlobalController::langsetting) apply();
}
