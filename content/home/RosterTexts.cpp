#include "content/home/RosterTexts.h"

#include "content/art/characters/CharacterArt.h"

namespace content::home {

namespace {

constexpr int kRows = 2;
constexpr int kCharacters = art::kCharacterCount;

using Descriptions = std::array<std::array<std::string, kCharacters>, kRows>;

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
    Descriptions d{japanese, japanese};
    // The English row differs for one character only: Selvarin's title is the band's own.
    d[1][16] = "ギターをかき鳴らせば音符が飛び出す、サングラスのRock Star。";
    return d;
}

} // namespace

const std::string& characterDescription(int lang, int charanum) {
    static const Descriptions d = makeDescriptions();
    static const std::string none;
    if (lang < 0 || lang >= kRows || charanum < 0 || charanum >= kCharacters) return none;
    return d[size_t(lang)][size_t(charanum)];
}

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

std::string promotionHeadline(int charanum) {
    const std::string name = charanum >= 0 && charanum < kCharacters
                                 ? std::string(kCharacterNames[size_t(charanum)])
                                 : std::string();
    return "「" + name + "」が仲間になるよ！";
}

std::string promotionBody(int charanum) {
    return characterDescription(0, charanum);
}

} // namespace content::home
