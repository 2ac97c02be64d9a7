/*
 * Holds the roster's fixed texts and hands them out by language row and character number. The
 * descriptions and the credits are function-local statics, built on the first call and then shared
 * by reference. The promotions are put together on each call: the headline fills a translated
 * pattern with the character's name, and the body is that character's description.
 */
#include "content/home/RosterTexts.h"

#include "content/art/characters/CharacterArt.h"
#include "game/state/GameText.h"

namespace content::home {

namespace {

constexpr int kRows = 2;
// Sizes the name and description tables. A surplus entry fails to compile, but a missing one
// compiles and leaves an empty description or a null name at the end, so a new character needs a
// line in all three lists.
constexpr int kCharacters = art::kCharacterCount;

using Descriptions = std::array<std::array<std::string, kCharacters>, kRows>;

// Indexed by character number, in the same order as both description lists: 1 is Quillon, whose
// line is the one about three shooting stars. Moving an entry in one list would pair a name with
// another character's words.
constexpr const char* kCharacterNames[kCharacters] = {
    "Tessaly",  "Quillon",  "Dravina", "Bellamor", "Ostrelle", "Vesperin",
    "Tamsoria", "Gwenolde", "Ixarra",  "Corvaine", "Hestrel",  "Lumenor",
    "Galvessa", "Zephrine", "Wistara", "Drumorah", "Selvarin", "Nimbrett"};

Descriptions makeDescriptions() {
    const std::array<std::string, kCharacters> japanese = {
        "リボンと杖がトレードマーク！走るのが大好きな元気いっぱいの旅人だよ。",
        "星の杖から流れ星を三つ呼ぶよ。夜空が大好きな見習い魔法使い。",
        "二丁拳銃の早撃ちなら荒野一。さすらいのガンスリンガーさ。",
        "砂漠の風を三日月刀に乗せて、どんな道でも切り開く風使い。",
        "剣の稽古は一日も欠かしません！まっすぐな見習い騎士です。",
        "三叉の矛で大波を呼ぶ、海辺育ちのおてんば人魚。",
        "手裏剣ひとつで影のように駆け抜ける、忍びの里のくノ一。",
        "クマさんフードの力持ち！大きなハンマーでどーんと叩くよ。",
        "紫の魔力をぐるぐる練り上げる、星読みの塔の魔女。",
        "ドラゴンの着ぐるみは本気の証！この手から炎だって出せるんだ。",
        "二本の鎌をくるくる投げる、見た目ほど怖くない死神見習い。",
        "ツルハシ片手に洞窟探検！お宝の匂いには敏感な鉱夫。",
        "導火線に火がついたらもう止まらない！爆弾好きの女海賊。",
        "光線銃をたずさえて、遠い星からやって来た宇宙飛行士。",
        "花の冠と小さな羽で、風に花びらを舞わせる森の妖精。",
        "ドラムのビートで大地を揺らす！音の輪で敵を吹き飛ばす鼓手。",
        "ギターをかき鳴らせば音符が飛び出す、サングラスのロックスター。",
        "連射なら任せておけ！ガトリングを抱えた頼れる傭兵。",
    };
    const std::array<std::string, kCharacters> english = {
        "My ribbon and staff are my trademark! A cheerful traveller who just loves to run.",
        "My star staff calls down three shooting stars. An apprentice wizard who loves the "
        "night sky.",
        "Fastest twin guns in the wild lands. Just a wandering gunslinger.",
        "Riding the desert wind on a crescent blade, this wind-caller cuts through any path.",
        "I never skip a day of sword practice! An honest apprentice knight.",
        "A feisty seaside mermaid who calls up great waves with her trident.",
        "A kunoichi of the hidden village who dashes like a shadow with one shuriken.",
        "Strong as a bear in my bear hood! My big hammer hits with a BOOM!",
        "A witch of the stargazers' tower who swirls up purple magic.",
        "This dragon suit means business! I can even shoot fire from my hands.",
        "An apprentice reaper who throws two spinning sickles. Not as scary as I look!",
        "Pickaxe in hand, off to explore caves! A miner with a nose for treasure.",
        "Once the fuse is lit, there's no stopping her! A pirate who loves bombs.",
        "An astronaut from a faraway star, with a ray gun at the ready.",
        "A forest fairy with a flower crown and tiny wings who sets petals dancing on the wind.",
        "My drumbeat shakes the earth! A drummer who blasts foes away with rings of sound.",
        "Strum the guitar and out fly the notes! A rock star in shades.",
        "Leave the rapid fire to me! A trusty mercenary with a Gatling gun.",
    };
    // The language number is used directly as the row index, so Japanese has to stay row 0 and
    // English row 1.
    Descriptions d{japanese, english};
    return d;
}

} // namespace

// Returns a reference into a static table, or to a static empty string when either index is out of
// range. The reference therefore stays valid after the call and the caller need not copy it.
const std::string& characterDescription(int lang, int charanum) {
    static const Descriptions d = makeDescriptions();
    static const std::string none;
    if (lang < 0 || lang >= kRows || charanum < 0 || charanum >= kCharacters) return none;
    return d[size_t(lang)][size_t(charanum)];
}

// The sections and their lines are shown in the order they stand here. The credits panel builds
// one heading per section and one label per line from this list.
const std::vector<CreditSection>& credits() {
    static const std::vector<CreditSection> c = {
        {"企画・プログラム・アート・サウンド", {"the Partyline team"}},
        {"使用ライブラリ",
         {
             "SDL2 — zlib License",
             "SDL2_ttf — zlib License",
             "SDL2_mixer — zlib License",
             "SDL2_image — zlib License",
             "Box2D — MIT License",
             "SQLite — Public Domain",
             "zlib — zlib License",
             "cpp-httplib — MIT License",
             "nlohmann/json — MIT License",
             "libsodium — ISC License",
             "PostgreSQL libpq — PostgreSQL License",
             "GoogleTest — BSD 3-Clause License",
         }},
        {"フォント", {"Noto Sans CJK — SIL Open Font License 1.1"}},
        {"スペシャルサンクス", {"遊んでくれたみなさん"}},
    };
    return c;
}

// The pattern is translated first and the name filled in afterwards, so one translation serves all
// characters. For character 1 the Japanese row gives 「Quillon」が仲間になるよ！. A number outside the
// roster leaves the name blank instead of reading past the table.
std::string promotionHeadline(int lang, int charanum) {
    const std::string name = charanum >= 0 && charanum < kCharacters
                                 ? std::string(kCharacterNames[size_t(charanum)])
                                 : std::string();
    return gametext::fill(gametext::tr("「{0}」が仲間になるよ！", GlobalController::LANG(lang)),
                          name);
}

std::string promotionBody(int lang, int charanum) {
    return characterDescription(lang, charanum);
}

} // namespace content::home
