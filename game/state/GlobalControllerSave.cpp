// The save-file operations of the game-state record.
#include "game/state/GlobalController.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/Prefs.h"
#include "game/state/GameText.h"
#include "game/state/SaveFileHooks.h"
#include "game/state/binarySaveLoad.h"

void GlobalController::startUp() {
    SaveFileHooks::prepare();
    openAlwaysOpenCards();
    loadGameData();
    checkOpenCharacterNum();
}

bool GlobalController::saveGameData() {
    // A failed save is logged by the utility; the game carries on with what it has in memory and
    // the next save tries again. Only a save that happened is reported as one.
    if (binarySaveLoad::Save(filename, captureGameData()) != binarySaveLoad::Success) return false;
    eng::Log::info("datasave:" + eng::FileArea::directory() + "/" + filename);
    return true;
}

void GlobalController::loadGameData() {
    std::optional<GameData> record;
    binarySaveLoad::Load(filename, record);
    if (!record) {
        eng::Log::info("no LoadData");
        // Nothing saved yet: the first start speaks the system's language when the game has it.
        if (!eng::FileArea::exists(eng::FileArea::path(filename))) {
            if (auto languages = eng::Device::preferredLanguages())
                langsetting = gametext::fromPreferredLanguages(*languages);
        }
        return;
    }
    applyGameData(*record);
    eng::Log::info("dataload:" + eng::FileArea::directory() + "/" + filename);
}

void GlobalController::deleteGameData() {
    binarySaveLoad::Delete(filename);
    eng::Prefs::deleteAll();

    totalstarcnt = DEFAULT_TOTAL_STAR;
    highmileage = 0;
    characterlevel.assign(CHARANUM_COUNT, 0);
    // The language stays, like the volumes: a reset must not leave the player unable to read.
    characterlevel[Tessaly] = 1;
    characterlevel[InitializeCard] = 1;
    characterlevel[Credit] = 1;

    saveGameData();
}
