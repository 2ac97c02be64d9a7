// The game-state record: every piece of state that outlives a scene (game mode, chosen character,
// the current run's stars, mileage, speed, magical power and quest, per-map clear counts, and the
// saved settings and progress), the game's enumerations and the quest texts. Every scene reads and
// writes it directly as GlobalController::<field>; it is never instantiated.
//
// All of it is touched from the main loop only (frame updates, contacts, delayed calls, button
// handlers), so it has no locks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GlobalController {
public:
    GlobalController() = delete;

    // ---- Enumerations ---------------------------------------------------------------------

    enum LANG : int32_t { JAPANESE = 0, ENGLISH = 1 };

    /// The eight maps; the same numbers index the map and background templates, the map names and
    /// the map music.
    enum STAGE : int32_t {
        Meadow = 0,
        Swamp = 1,
        Cave = 2,
        Desert = 3,
        Snow = 4,
        Volcano = 5,
        Forest = 6,
        Catsle = 7,
    };

    /// The home screen's roster in roster order: 0-17 are the playable characters, the last two
    /// are the progress-reset and credits cards.
    enum CHARANUM : int32_t {
        Tessaly = 0,
        Quillon = 1,
        Dravina = 2,
        Bellamor = 3,
        Ostrelle = 4,
        Vesperin = 5,
        Tamsoria = 6,
        Gwenolde = 7,
        Ixarra = 8,
        Corvaine = 9,
        Hestrel = 10,
        Lumenor = 11,
        Galvessa = 12,
        Zephrine = 13,
        Wistara = 14,
        Drumorah = 15,
        Selvarin = 16,
        Nimbrett = 17,
        InitializeCard = 18,
        Credit = 19,
    };

    /// The quest kinds: columns of questdetail, indexes of questprogress. The enemy kinds 12-28
    /// are the enemy names in their order, shifted by 11.
    enum QUEST_NUMBER : int32_t {
        PLACE_MEADOW = 0,
        PLACE_SWAMP = 1,
        PLACE_CAVE = 2,
        PLACE_DESERT = 3,
        PLACE_SNOW = 4,
        PLACE_VOLCANO = 5,
        PLACE_FOREST = 6,
        PLACE_CATSLE = 7,
        ENEMY_ALL = 8,
        ENEMY_SIZE_SMALL = 9,
        ENEMY_SIZE_BIG = 10,
        ENEMY_OBSTACLE = 11,
        ENEMY_SLIME = 12,
        ENEMY_GOBLIN = 13,
        ENEMY_ORGE = 14,
        ENEMY_REDCRAB = 15,
        ENEMY_HIPPO = 16,
        ENEMY_STONEGOLEM = 17,
        ENEMY_REDFLOG = 18,
        ENEMY_MINOTAUR = 19,
        ENEMY_SKELETONFIGHTER = 20,
        ENEMY_SNOWJR = 21,
        ENEMY_SNOWMAN = 22,
        ENEMY_FIREBALL = 23,
        ENEMY_FIREGIANT = 24,
        ENEMY_MANDRAGORA = 25,
        ENEMY_OLDBIGTREE = 26,
        ENEMY_ARMORGHOST = 27,
        ENEMY_KINGDOMKNIGHT = 28,
        MAGICALPOWER = 29,
        DOUBLEJUMP_COUNT = 30,
        ENEMY_TRAMPLING = 31,
    };

    /// Members of each enumeration.
    static constexpr int32_t LANG_COUNT = 2;
    static constexpr int32_t STAGE_COUNT = 8;
    static constexpr int32_t CHARANUM_COUNT = 20;
    static constexpr int32_t QUEST_NUMBER_COUNT = 32;

    using QuestTexts = std::array<std::array<std::string, QUEST_NUMBER_COUNT>, LANG_COUNT>;

    // ---- Constants ------------------------------------------------------------------------

    // Game modes; nowgamemode holds one of them.
    static constexpr int32_t MODE_CHARACTER_SELECT = 0;
    static constexpr int32_t MODE_GAME_PREPARE = 1;
    static constexpr int32_t MODE_GAME_PLAYING = 2;
    static constexpr int32_t MODE_GAME_STAGECLEAR = 3;
    static constexpr int32_t MODE_GAME_GAMEOVER = 4;

    static constexpr int32_t MAXPARTYMEMBER = 4;
    /// Star total of a new player and after a progress reset.
    static constexpr int32_t DEFAULT_TOTAL_STAR = 500;
    static constexpr float DEFAULT_JUMPPOWER = 1000.0f;
    /// Running speed at the start of a run, in units per second.
    static constexpr float DEFAULT_MOVESPEEED = 12.0f;
    /// The running speed is never raised above this.
    static constexpr float MAX_MOVESPEED = 25.0f;
    /// Added to the running speed at each cleared map.
    static constexpr float MOVESPEED_UP = 1.0f;
    static constexpr float DEFAULT_MAX_MAGICALPOWER = 100.0f;
    /// Added to the gauge size after each magical mode.
    static constexpr float ADD_MAGICALPOWER = 50.0f;
    /// Name of the save file in the data folder.
    static inline const std::string filename = "savedata";

    // ---- State fields (start values; restoreStartValues() puts them back) -----------------

    static inline int32_t nowgamemode = MODE_CHARACTER_SELECT;
    static inline int32_t selectedplayerid = 0;
    static inline int32_t totalstarcnt = DEFAULT_TOTAL_STAR;
    static inline STAGE nowstage = Meadow;
    static inline int32_t highmileage = 0;
    static inline float bgmvolume = 0.1f;
    static inline float sevolume = 0.1f;
    static inline bool viberation = true;
    /// Level per roster card, index = CHARANUM; non-zero means unlocked. A loaded save may make it
    /// longer than the roster (see loadGameData), never shorter.
    static inline std::vector<int32_t> characterlevel = std::vector<int32_t>(CHARANUM_COUNT, 0);
    static inline int32_t opencharacternum = 1;
    static inline LANG langsetting = JAPANESE;
    /// CHARANUM of each party member by position. Empty until the first Initialize(): the record
    /// holds no party array before a run was ever set up.
    static inline std::vector<int32_t> partymemberid;
    static inline int32_t getstarcnt = 0;
    static inline int32_t getnowstagemileage = 0;
    static inline int32_t gettotalmileage = 0;
    static inline int32_t oldgettotalmileage = 0;
    static inline int32_t nextstagemileage = 0;
    static inline int32_t nowknockout = 0;
    static inline int32_t nowcombo = 0;
    static inline int32_t bestcombo = 0;
    static inline float nowjumppower = DEFAULT_JUMPPOWER;
    static inline float nowmovespeed = DEFAULT_MOVESPEEED;
    static inline float addmovespeed = 0.0f;
    static inline int32_t nowplayercnt = 0;
    static inline float mincameraposy = 0.0f;
    static inline int32_t nowgoalcnt = 0;
    static inline bool iscontinue = false;
    static inline float magicalpower = 0.0f;
    static inline float maxmagicalpower = DEFAULT_MAX_MAGICALPOWER;
    static inline bool magicalmode = false;
    /// Per map: 1 + times cleared in this run (0 before the first Initialize()).
    static inline std::array<int32_t, STAGE_COUNT> mapclearcnt{};
    static inline bool isRewardSuccessed = false;
    static inline bool isquestcomplete = false;
    static inline int32_t questnum = 0;
    static inline int32_t questparam = 0;
    static inline int32_t questreward = 0;
    static inline int32_t queststartmileage = 0;
    static inline std::array<int32_t, QUEST_NUMBER_COUNT> questprogress{};
    /// The quest text table as the game ships it: a Japanese and an English row.
    static QuestTexts startQuestTexts();
    /// Quest texts, row = LANG, column = QUEST_NUMBER.
    static inline QuestTexts questdetail = startQuestTexts();

    // ---- The saved record -----------------------------------------------------------------

    /// The progress the save file keeps, in file order. A plain record, created empty.
    struct GameData {
        int32_t GD_totalstarcnt = 0;
        int32_t GD_highmileage = 0;
        float GD_bgmvolume = 0.0f;
        float GD_sevolume = 0.0f;
        bool GD_viberation = false;
        std::vector<int32_t> GD_characterlevel;
        int32_t GD_langsetting = 0;

        /// The class name the stream carries.
        static constexpr const char* kClassName = "GlobalController+GameData";
        /// The library identity written with it; readers accept any.
        static constexpr const char* kLibraryName =
            "Partyline, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

        /// Serialises the record as one NRBF stream. False with `error` set when it cannot.
        bool toNrbf(std::vector<uint8_t>& out, std::string* error) const;
        /// Reads a record from an NRBF stream: the root object must be a class of kClassName with
        /// the seven members of their types (the array may be null: read as empty). Nothing, with
        /// `error` set, for anything else.
        static std::optional<GameData> fromNrbf(std::span<const uint8_t> stream,
                                                std::string* error);

        bool operator==(const GameData&) const = default;
    };

    // ---- Operations -----------------------------------------------------------------------

    /// Resets the state of one run; keeps the game mode, the chosen character, the map, the saved
    /// fields and the quest.
    static void Initialize();
    /// Forgets the running quest and every quest counter.
    static void clearQuestCount();
    /// Recounts opencharacternum: the unlocked roster cards, the two special cards included.
    static void checkOpenCharacterNum();
    /// Vibrates the device once when it can; `time` is not used.
    static void setVibration(float time);

    /// Sets the levels of the cards that are always open (the first character and the two
    /// special cards) to 1 where they are 0.
    static void openAlwaysOpenCards();
    /// What every way into the game does once, before its first scene: the save file's stages
    /// and hooks installed, the always-open cards opened, the save file loaded and the open cards
    /// counted. A run started straight into a run or the result screen then saves over the
    /// player's progress with that progress, in the one file format.
    static void startUp();

    /// Writes the saved fields to the save file; false (and no "datasave:" line) when it failed.
    static bool saveGameData();
    /// Reads the save file into the saved fields; leaves everything as it is when there is no
    /// readable file, except that before the first save the language follows the system's
    /// preferred languages (when the platform names them).
    static void loadGameData();
    /// Resets progress (keeping volumes, vibration and language), clears the preferences and saves.
    static void deleteGameData();

    /// The saved fields of the record as a GameData.
    static GameData captureGameData();
    /// Copies a loaded record into the saved fields, mending what would break the game: a
    /// characterlevel shorter than the roster is padded with locked (0) entries, the always-open
    /// cards are open again, a langsetting that is no LANG becomes JAPANESE.
    static void applyGameData(const GameData& data);

    /// Puts every field back to its start value (the value before any code ran), so that each
    /// test begins from a clean record.
    static void restoreStartValues();
};
