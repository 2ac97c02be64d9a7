#include "game/state/GlobalController.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

#include <algorithm>

GlobalController::QuestTexts GlobalController::startQuestTexts() {
    static const std::array<std::string, QUEST_NUMBER_COUNT> texts = {
        "ステージ周回：草原",       // PLACE_MEADOW
        "ステージ周回：沼地",       // PLACE_SWAMP
        "ステージ周回：洞窟",       // PLACE_CAVE
        "ステージ周回：砂漠",       // PLACE_DESERT
        "ステージ周回：雪原",       // PLACE_SNOW
        "ステージ周回：火山",       // PLACE_VOLCANO
        "ステージ周回：森林",       // PLACE_FOREST
        "ステージ周回：城内",       // PLACE_CATSLE
        "討伐：モンスター全般",     // ENEMY_ALL
        "討伐：小型モンスター",     // ENEMY_SIZE_SMALL
        "討伐：大型モンスター",     // ENEMY_SIZE_BIG
        "破壊：障害物",             // ENEMY_OBSTACLE
        "討伐：スライム",           // ENEMY_SLIME
        "討伐：ゴブリン剣士",       // ENEMY_GOBLIN
        "討伐：オーク",             // ENEMY_ORGE
        "討伐：レッドクラブ",       // ENEMY_REDCRAB
        "討伐：ブルードラゴン",     // ENEMY_HIPPO
        "討伐：ストーンゴーレム",   // ENEMY_STONEGOLEM
        "討伐：イチゴヤドクガエル", // ENEMY_REDFLOG
        "討伐：ミノタウロス",       // ENEMY_MINOTAUR
        "討伐：スケルトンナイト",   // ENEMY_SKELETONFIGHTER
        "討伐：スノーマン",         // ENEMY_SNOWJR
        "討伐：スノーパパ",         // ENEMY_SNOWMAN
        "討伐：火の精霊",           // ENEMY_FIREBALL
        "討伐：溶岩魔人",           // ENEMY_FIREGIANT
        "討伐：地の精霊",           // ENEMY_MANDRAGORA
        "討伐：古代樹",             // ENEMY_OLDBIGTREE
        "討伐：リビングアーマー",   // ENEMY_ARMORGHOST
        "討伐：重騎士",             // ENEMY_KINGDOMKNIGHT
        "発動：マジカルパワー",     // MAGICALPOWER
        "行動：２段ジャンプ",       // DOUBLEJUMP_COUNT
        "討伐方法：踏みつけ",       // ENEMY_TRAMPLING
    };
    // Each says what to do, short enough for the quest box at its largest size.
    static const std::array<std::string, QUEST_NUMBER_COUNT> english = {
        "Clear the Meadow",        // PLACE_MEADOW
        "Clear the Swamp",         // PLACE_SWAMP
        "Clear the Cave",          // PLACE_CAVE
        "Clear the Desert",        // PLACE_DESERT
        "Clear the Snowfield",     // PLACE_SNOW
        "Clear the Volcano",       // PLACE_VOLCANO
        "Clear the Forest",        // PLACE_FOREST
        "Clear the Castle",        // PLACE_CATSLE
        "Defeat monsters",         // ENEMY_ALL
        "Defeat small monsters",   // ENEMY_SIZE_SMALL
        "Defeat big monsters",     // ENEMY_SIZE_BIG
        "Smash obstacles",         // ENEMY_OBSTACLE
        "Defeat Slimes",           // ENEMY_SLIME
        "Defeat Goblin Swordsmen", // ENEMY_GOBLIN
        "Defeat Orcs",             // ENEMY_ORGE
        "Defeat Red Crabs",        // ENEMY_REDCRAB
        "Defeat Blue Dragons",     // ENEMY_HIPPO
        "Defeat Stone Golems",     // ENEMY_STONEGOLEM
        "Defeat Strawberry Frogs", // ENEMY_REDFLOG
        "Defeat Minotaurs",        // ENEMY_MINOTAUR
        "Defeat Skeleton Knights", // ENEMY_SKELETONFIGHTER
        "Defeat Snowmen",          // ENEMY_SNOWJR
        "Defeat Snow Papas",       // ENEMY_SNOWMAN
        "Defeat Fire Spirits",     // ENEMY_FIREBALL
        "Defeat Lava Giants",      // ENEMY_FIREGIANT
        "Defeat Earth Spirits",    // ENEMY_MANDRAGORA
        "Defeat Ancient Trees",    // ENEMY_OLDBIGTREE
        "Defeat Living Armors",    // ENEMY_ARMORGHOST
        "Defeat Heavy Knights",    // ENEMY_KINGDOMKNIGHT
        "Use magic",               // MAGICALPOWER
        "Double jump",             // DOUBLEJUMP_COUNT
        "Stomp on monsters",       // ENEMY_TRAMPLING
    };
    return {texts, english};
}

void GlobalController::Initialize() {
    partymemberid.assign(MAXPARTYMEMBER, 0);

    getstarcnt = 0;
    getnowstagemileage = 0;
    gettotalmileage = 0;
    oldgettotalmileage = 0;
    nextstagemileage = 0;
    nowknockout = 0;
    nowcombo = 0;
    bestcombo = 0;

    nowjumppower = DEFAULT_JUMPPOWER;
    nowmovespeed = DEFAULT_MOVESPEEED;

    addmovespeed = 0.0f;
    nowplayercnt = 0;
    mincameraposy = 0.0f;
    nowgoalcnt = 0;
    iscontinue = false;
    magicalpower = 0.0f;
    maxmagicalpower = DEFAULT_MAX_MAGICALPOWER;
    magicalmode = false;

    mapclearcnt.fill(1);

    isRewardSuccessed = false;
}

void GlobalController::clearQuestCount() {
    isquestcomplete = false;
    questnum = 0;
    questparam = 0;
    questreward = 0;
    queststartmileage = 0;
    questprogress.fill(0);
}

void GlobalController::checkOpenCharacterNum() {
    // Only the roster's entries count: entries a longer saved array carries beyond the roster
    // belong to no card and must not lower the price of the next unlock.
    size_t roster = std::min(characterlevel.size(), size_t(CHARANUM_COUNT));
    opencharacternum =
        int32_t(std::count_if(characterlevel.begin(), characterlevel.begin() + roster,
                              [](int32_t level) { return level != 0; }));
}

void GlobalController::openAlwaysOpenCards() {
    for (int card : {int(Tessaly), int(InitializeCard), int(Credit)})
        if (size_t(card) < characterlevel.size() && characterlevel[size_t(card)] == 0)
            characterlevel[size_t(card)] = 1;
}

void GlobalController::setVibration(float /*time*/) {
    if (eng::Device::vibrationSupported()) eng::Device::vibrate();
}

GlobalController::GameData GlobalController::captureGameData() {
    GameData data;
    data.GD_totalstarcnt = totalstarcnt;
    data.GD_highmileage = highmileage;
    data.GD_bgmvolume = bgmvolume;
    data.GD_sevolume = sevolume;
    data.GD_viberation = viberation;
    data.GD_characterlevel = characterlevel;
    data.GD_langsetting = langsetting;
    return data;
}

void GlobalController::applyGameData(const GameData& data) {
    totalstarcnt = data.GD_totalstarcnt;
    highmileage = data.GD_highmileage;
    bgmvolume = data.GD_bgmvolume;
    sevolume = data.GD_sevolume;
    viberation = data.GD_viberation;

    // The roster indexes characterlevel by CHARANUM, so a shorter saved array would let it read
    // past the end: the saved entries are kept and the rest of the roster is locked. A longer
    // array is kept whole (it is saved back as it came); no roster logic reads its length, they
    // all stop at CHARANUM_COUNT.
    characterlevel = data.GD_characterlevel;
    if (characterlevel.size() < size_t(CHARANUM_COUNT)) {
        eng::Log::warning("savedata: " + std::to_string(characterlevel.size()) +
                          " character levels for a roster of " + std::to_string(CHARANUM_COUNT) +
                          "; the missing ones are locked");
        characterlevel.resize(CHARANUM_COUNT, 0);
    }
    // Padding (or a foreign writer) may have locked a card the game keeps open: with the first
    // character locked no run could start, and the special cards count in every price.
    openAlwaysOpenCards();

    // langsetting selects a row of questdetail: a value that is no LANG would read past it.
    if (data.GD_langsetting >= 0 && data.GD_langsetting < LANG_COUNT) {
        langsetting = LANG(data.GD_langsetting);
    } else {
        eng::Log::warning("savedata: language " + std::to_string(data.GD_langsetting) +
                          " is unknown; using Japanese");
        langsetting = JAPANESE;
    }
}

void GlobalController::restoreStartValues() {
    nowgamemode = MODE_CHARACTER_SELECT;
    selectedplayerid = 0;
    totalstarcnt = DEFAULT_TOTAL_STAR;
    nowstage = Meadow;
    highmileage = 0;
    bgmvolume = 0.1f;
    sevolume = 0.1f;
    viberation = true;
    characterlevel.assign(CHARANUM_COUNT, 0);
    opencharacternum = 1;
    langsetting = JAPANESE;
    // A run's values as Initialize() sets them, except the two that start out otherwise
    // before any run was set up.
    Initialize();
    partymemberid.clear();
    mapclearcnt.fill(0);
    isquestcomplete = false;
    questnum = 0;
    questparam = 0;
    questreward = 0;
    queststartmileage = 0;
    questprogress.fill(0);
    questdetail = startQuestTexts();
}
