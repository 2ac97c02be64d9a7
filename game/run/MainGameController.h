// The controller of the run scene, one per map. When the scene is created it sets the game mode,
// keeps the quest going, chooses the map from the quest, creates the map object (whose floor
// generator lays the first floor at once) and its background, and sets the map's mileage goal.
// While the run is under way it drives the heads-up display each frame: the bar and label of the
// mileage left, the magical gauge and button, the quest box and the combo counter.
//
// Its operations are split by subject over three files: MainGameController.cpp (set-up, display,
// frame step, combo), MainGameQuests.cpp (quests) and MainGameMagical.cpp (magical mode).
#pragma once

#include "engine/core/Component.h"
#include "game/state/GlobalController.h"

#include <array>
#include <cstdint>

namespace eng {
class Button;
class Camera;
class Label;
class Slider;
struct Template;
} // namespace eng

class BGMAudioManagerScript;
class SEAudioManagerScript;

class MainGameController : public eng::Behaviour {
public:
    /// Radius, world units, of the knock-out around the camera at the end of magical mode.
    static constexpr float MAGICAL_DAMAGE_DISTANCE = 25.0f;
    /// Mileage goal of the first map of a run.
    static constexpr float DEFAULT_MILEAGE = 300.0f;

    const char* typeName() const override { return "MainGameController"; }

    // ---- Set in the scene ---------------------------------------------------------------

    eng::Ref<eng::Slider> remainmileagebar;
    eng::Ref<eng::Label> goalmileagetext;
    eng::Ref<eng::Slider> magicalgauge;
    eng::Ref<eng::Button> magicalbutton;
    eng::Ref<eng::GameObject> MagicalPowerFlash;
    eng::Ref<BGMAudioManagerScript> bgmaudio;
    eng::Ref<SEAudioManagerScript> seaudio;
    /// Map templates by STAGE; each holds the floor generator and the five containers.
    std::array<const eng::Template*, GlobalController::STAGE_COUNT> StageObject{};
    /// Background templates by STAGE.
    std::array<const eng::Template*, GlobalController::STAGE_COUNT> StageBackgroundObject{};
    eng::Ref<eng::Camera> maincamera;
    /// Its text is always a decimal number (checkComboText reads it back).
    eng::Ref<eng::Label> combotext;
    eng::Ref<eng::Label> questtext;
    eng::Ref<eng::Label> questprogresstext;
    eng::Ref<eng::Label> questslashtext;
    eng::Ref<eng::Label> questparamtext;
    eng::Ref<eng::Label> questrewardtext;
    eng::Ref<eng::GameObject> questcompletetext;
    eng::Ref<eng::GameObject> questnewtext;

    // ---- Made at set-up -------------------------------------------------------------------

    /// The map object created from StageObject[nowstage].
    eng::Ref<eng::GameObject> stageobj;

    // ---- Lifecycle ------------------------------------------------------------------------

    /// The map set-up.
    void awake() override;
    /// The display set-up.
    void start() override;
    /// The frame step (only while the run is playing).
    void update() override;

    // ---- Operations -----------------------------------------------------------------------

    /// Refreshes the combo counter: hidden below 2, re-shown (its pop replays) when the combo
    /// differs from the number it shows.
    void checkComboText();

    /// Draws a new quest and resets every quest counter.
    void setNewQuest();
    /// At every map set-up: replaces a completed quest, counts the map just left, fills the box.
    void checkQuestStatus();
    /// Detects completion and pays the reward (once per quest); refreshes the box.
    void checkQuestProgress();

    /// The magical button's press handler: starts magical mode while playing.
    void setMagicalPower();
    /// Follows the gauge: shows the button when it is full, ends the mode when it is empty.
    void checkMagicalGauge();
    /// Ends magical mode with a flash and knocks out everything near the camera.
    void endOfMagicalMode();

    // ---- Rules, exposed for tests ----------------------------------------------------------

    /// The map a quest sends the run to. Quests that name no map draw one other than `previous`
    /// from the random source (a draw per try).
    static GlobalController::STAGE stageForQuest(int32_t questnum,
                                                 GlobalController::STAGE previous);
    /// The mileage goal of the map after `goalsReached` cleared maps.
    static int32_t stageMileage(int32_t goalsReached);

private:
    /// Writes the quest's words in the player's language (again after a language switch).
    void showQuestText();
    int32_t questtextlang = -1; // the LANG the quest box was last written in
    void reportMissingReferences() const;
    void setQuestMarks(bool complete);
    void knockOutNearCamera(const char* containerName);
};
