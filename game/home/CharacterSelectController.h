// The home screen ("CharacterSelect"): starts the game's lasting state (initialise, save hooks,
// load, open-card count), plays the home music and runs the roster, a horizontally scrolling row
// of 20 cards that snaps the nearest card to the selection point. The selected character runs
// on its card, the detail area describes it, and the confirm button starts a run with it, buys
// it, or opens the reset or credits panel. Other buttons open the ranking board and web pages.
//
// Scrolling: card k sits at the selection point when the row's content is at x = -DEF_POS -
// CHARA_DISTANCE * k. While the player drags, the selection follows the finger; once the drag
// ends the row glides at SCROLL_ADJUST_SPEED to the nearest card and stops exactly on it.
#pragma once

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CharacterSelectController : public eng::Behaviour {
public:
    /// Prices of the unlocks by open-card count; the first entry is never reached.
    static constexpr std::array<int32_t, 12> NEEDCHARAOPENSTAR = {
        100, 200, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
    /// Distance between neighbouring cards, UI units.
    static constexpr float CHARA_DISTANCE = 200.0f;
    /// Content position -DEF_POS puts card 0 at the selection point.
    static constexpr float DEF_POS = 480.0f;
    /// Snapping speed, UI units per second.
    static constexpr float SCROLL_ADJUST_SPEED = 500.0f;
    static constexpr float RUN_ANIM_SPEED = 2.0f;
    static constexpr float IDLE_ANIM_SPEED = 1.0f;

    /// Kinds of a roster text: the display name and the one-line description.
    static constexpr int32_t KIND_NAME = 0;
    static constexpr int32_t KIND_DETAIL = 1;
    /// Kinds of a character's web address: its social-network page and its video channel.
    static constexpr int32_t URL_SNS = 0;
    static constexpr int32_t URL_VIDEO = 1;

    using DetailTable =
        std::array<std::array<std::array<std::string, 2>, GlobalController::CHARANUM_COUNT>,
                   GlobalController::LANG_COUNT>;
    using UrlTable = std::array<std::array<std::string, 2>, GlobalController::CHARANUM_COUNT>;

    // ---- The row (set in the scene) -------------------------------------------------------
    /// The scroll view's content holding the cards; its anchored x is what scrolls.
    eng::Ref<eng::RectTransform> selectpos;
    /// The cards' figures in card order (20); the special cards' figures are never animated or
    /// reordered.
    std::vector<eng::Ref<eng::SkeletonGraphic>> skeletongraphic;
    /// The promotion of the other game, shown while card 12 is selected.
    eng::Ref<eng::GameObject> plumvalelogo;
    /// Found by name at start-up: "BGMAudioManager", "SEAudioManager".
    eng::Ref<BGMAudioManagerScript> bgmaudio;
    eng::Ref<SEAudioManagerScript> seaudio;

    // ---- State ----------------------------------------------------------------------------
    bool nowscrolling = false;
    int32_t selectcharanum = 0;
    int32_t oldselectcharanum = 0;
    float targetposx = -DEF_POS;

    // ---- The detail area and panels (set in the scene) ------------------------------------
    eng::Ref<eng::Label> pointstartext;
    eng::Ref<eng::Label> characternametext;
    eng::Ref<eng::Label> charadetailtext;
    /// The language button's caption: the name of the language it switches to.
    eng::Ref<eng::Label> languagecaption;
    /// A short shake of the description label, played when a purchase is refused.
    eng::Ref<eng::UiTween> pricelineshake;
    /// The price line's colour while a refused purchase is shown, and for how long.
    static constexpr eng::Color PRICE_REFUSED_COLOR = eng::Color::hex(0xE0434F);
    static constexpr float PRICE_REFUSED_SECONDS = 0.8f;
    eng::Ref<eng::GameObject> snslogopanel;
    eng::Ref<eng::GameObject> charaopenflash;
    eng::Ref<eng::GameObject> initializepanel;
    eng::Ref<eng::GameObject> creditpanel;

    /// [language][card][kind]: display names and descriptions. The names and the special cards'
    /// texts are filled on construction; the scene supplies the characters' descriptions.
    DetailTable charadetail;
    /// [card][kind]: each character's web pages; the special cards have none. Set in the scene.
    UrlTable characterurl;
    /// The store page of the other game; set in the scene. Empty: the button does nothing.
    std::string plumvaleurl;

    CharacterSelectController();

    /// Start-up: game state, save file, music and sound players, card 0 selected.
    void awake() override;
    /// Plays the home music.
    void start() override;
    /// Selection, then snapping.
    void update() override;

    // Part of the roster and unlocking.
    int32_t getNeedOpenCharaStar() const;
    void setCharacterDetailText();
    void onCharacterSelect();
    void initializeGameData();
    void closeInitializePanel();
    void closeCreditPanel();

    // The row and the buttons.
    void setCharacterAdjust();
    void checkScrollPosition();
    void onScrollStart();
    void onScrollEnd();
    void onValueChanged(eng::Vec2 scrollpos);
    /// One card to the left or right (the chevrons, the arrow keys, a pad's d-pad or stick):
    /// the row glides there and stops on it.
    void onPreviousCard();
    void onNextCard();
    void stepCard(int32_t direction);
    /// A pad's d-pad while the focus is on the confirm button: left and right move the row (the
    /// cards are what that button confirms); up and down move the focus on.
    bool onConfirmNavigate(eng::PadButton direction);
    void onRankingButtonPushed();
    void onTwitterButtonPressed();
    void onYoutubeButtonPressed();
    void onPlumvaleButtonPushed();
    /// Switches between Japanese and English (saved); the screen follows at once.
    void onLanguageButtonPressed();
    /// A locked card the stars cannot buy: shake, sound and the price line in red.
    void refuseUnlock();
    void endUnlockRefusal();

    /// Compression off, scramble on with the game's hooks (before the first load).
    static void prepareGameData();

    const char* typeName() const override { return "CharacterSelectController"; }

private:
    bool pricehighlighted = false;
    eng::Color pricelinecolor;
    /// Card the row glides to after a step; -1: none (the row snaps to the nearest card).
    int32_t stepTarget_ = -1;
    bool isCharacterCard(int32_t card) const;
    eng::SkeletonGraphic* figure(int32_t card) const;
    void setFigureAnimation(int32_t card, const char* name, float speed);
    void openUrl(const std::string& url) const;
};
