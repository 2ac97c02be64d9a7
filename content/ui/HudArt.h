// The run screen's pictures, drawn as vector art in the house style (flat fills, one soft shade,
// a dark outline): icons of the HUD and the pause panel, and the bodies of the round play
// buttons. Each picture is made once and shared.
#pragma once

#include "engine/render/Sprite.h"

namespace content::hud {

// HUD icons.
eng::SpriteRef starIcon();
eng::SpriteRef goalFlagIcon();
eng::SpriteRef runnerIcon();
eng::SpriteRef magicIcon();
eng::SpriteRef questScrollIcon();
/// The round seal shown on a completed quest.
eng::SpriteRef questCompleteSeal();

// The pause button's two looks.
eng::SpriteRef pauseIcon();
eng::SpriteRef playIcon();

// Pause panel switches (on and off looks) and exits.
eng::SpriteRef musicOnIcon();
eng::SpriteRef musicOffIcon();
eng::SpriteRef soundOnIcon();
eng::SpriteRef soundOffIcon();
eng::SpriteRef vibrationOnIcon();
eng::SpriteRef vibrationOffIcon();
eng::SpriteRef retryIcon();
eng::SpriteRef homeIcon();
/// A globe: the language switches (plain for a button, on a switch tile for the pause panel).
eng::SpriteRef languageIcon();
eng::SpriteRef languageSwitchIcon();

// Play buttons: the round bodies (white-tinted, their colours are in the art) and the icons.
eng::SpriteRef jumpButtonBody();
eng::SpriteRef attackButtonBody();
eng::SpriteRef jumpIcon();
/// The outline that keeps a faded play button findable.
eng::SpriteRef playButtonRing();
/// The point under a start-prompt bubble, towards its button.
eng::SpriteRef promptArrow();
eng::SpriteRef attackIcon();

/// The magical button's body: a glowing gem-like disc.
eng::SpriteRef magicalButtonBody();

} // namespace content::hud
