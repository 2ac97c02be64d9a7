/*
 * Translates the game's texts through one table of Japanese and English pairs and ties screen
 * objects to it. tr() and known() search a hash index built from the table, and localizeTree()
 * uses known() to decide which objects get a LocalizedText. The current language is
 * GlobalController::langsetting: the one-argument tr() reads it at each call, and switchLanguage()
 * flips and saves it.
 */
#include "game/state/GameText.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/state/LocalizedText.h"

#include <unordered_map>

namespace gametext {

namespace {

// Japanese as the screens are written, English as an English player reads it. The English is
// kept about as short as the Japanese: every label must still fit at 1280x720.
constexpr Entry kTable[] = {
    // Home screen
    {"キャラクターセレクト", "Character Select"},
    {"ランキング", "Rankings"},
    {"アカウント", "Account"},
    {"プライバシー", "Privacy"},
    {"けってい！", "Choose!"},
    {"姉妹作 好評配信中！", "Our sister game is out!"},
    {"ストアへ", "Get it"},
    {"キャラクター開放！", "New character!"},
    {"？？？", "???"},
    {"ポイントスター：{0}個でキャラクター開放！", "Unlock a new character for {0} point stars!"},
    {"「{0}」が仲間になるよ！", "{0} wants to join you!"},
    // The two special cards, their panels and the credits
    {"忘却のカード", "Card of Oblivion"},
    {"全ての記録を初期化する魔法のカード", "A magic card that erases all of your records."},
    {"全ての記録を初期化します。\nポイントスターも仲間もはじめからになりますが、よろしいですか？",
     "This erases all of your records.\nYour point stars and characters start over. Are you "
     "sure?"},
    {"初期化する", "Erase"},
    {"やめる", "Cancel"},
    {"創造の巻物", "Scroll of Creation"},
    {"この世界を造り出した者達の名前が記載されているという巻物",
     "A scroll said to bear the names of those who made this world."},
    {"とじる", "Close"},
    {"企画・プログラム・アート・サウンド", "Design, Programming, Art and Sound"},
    {"使用ライブラリ", "Libraries"},
    {"フォント", "Font"},
    {"スペシャルサンクス", "Special Thanks"},
    {"遊んでくれたみなさん", "Everyone who played"},
    // The run's display
    {"ゴールまで", "To goal"},
    {"きょり (m)", "Distance (m)"},
    {"＜クエスト＞", "Quest: "},
    {"コンボ", "Combo"},
    {"マジカル", "Magic"},
    {"マジカル!", "Magic!"},
    {"２だんジャンプ ＋ アタックでスタート！", "Double jump + attack to start!"},
    {"ジャンプを2回", "Jump twice"},
    {"アタック", "Attack"},
    // Pause
    {"ポーズ", "Paused"},
    {"BGM", "Music"},
    {"効果音", "Sounds"},
    {"振動", "Vibration"},
    {"リトライ", "Retry"},
    {"ホーム", "Home"},
    {"▶ でさいかい", "▶ to resume"},
    // Result screen and ads
    {"リザルト", "Results"},
    {"今回のポイントスター", "Stars this run"},
    {"ポイントスター合計", "Total stars"},
    {"動画を見ると、今回のスターを\nもう一度もらえる！",
     "Watch a video to get\nthis run's stars again!"},
    {"動画を見る", "Watch video"},
    {"広告", "Ad"},
    {"あと{0}秒で報酬ゲット！", "Reward in {0}s!"},
    {"報酬を獲得しました！", "Reward earned!"},
    {"閉じる", "Close"},
    // Ranking board
    {"ハイスコア", "High Scores"},
    {"{0}ランキング", "{0}"},
    {"スコア", "Score"},
    {"撃破", "KOs"},
    {"今回", "This run"},
    {"自己ベスト", "Your best"},
    {"ランキングに登録する名前", "Your name on the board"},
    {"なまえを入力", "Enter your name"},
    {"登録する", "Submit"},
    {"あなたの周辺", "Around you"},
    {"読み込み中...", "Loading..."},
    {"まだ記録がありません", "No records yet"},
    {"ランキングに接続できません", "Can't reach the rankings"},
    {"取得中...", "Loading..."},
    {"送信中...", "Sending..."},
    {"登録できませんでした", "Couldn't register the score"},
    {"記録とリプレイが一致しないため登録できません",
     "Not registered: the run's replay doesn't match the score"},
    {"リプレイが無効なため登録できません", "Not registered: the run's replay was refused"},
    {"このバージョンでは登録できません。アップデートしてください",
     "This version can't register scores: please update the game"},
    {"ランキングが混み合っています。しばらくしてからどうぞ",
     "The rankings are busy: please try again later"},
    {"エラー", "Error"},
    {"名無し", "Nameless"},
    {"名前は{0}文字までです", "Names are up to {0} characters"},
    {"この文字は使えません", "That character can't be used"},
    // Accounts
    {"ユーザー名", "User name"},
    {"英数字と _ - . で3〜32文字", "3 to 32 letters, digits, _ - ."},
    {"パスワード", "Password"},
    {"8文字以上", "8 characters or more"},
    {"新規登録", "Sign up"},
    {"ログイン", "Log in"},
    {"ログイン中", "Logged in"},
    {"ログアウトすると、この端末からアカウントの\nログイン情報が消えます。",
     "Logging out removes your saved\nlogin from this device."},
    {"ログアウト", "Log out"},
    {"ログインに成功", "Logged in!"},
    {"ログインに失敗: ", "Login failed: "},
    {"新規登録に成功", "Signed up!"},
    {"新規登録に失敗: ", "Sign-up failed: "},
    {"CurrentUser:", "Logged in as "},
    {"CurrentUser: nothing", "Not logged in"},
};

// Built on the first call and then reused. The stored pointers stay valid because kTable lives as
// long as the program. emplace() keeps the first row for a Japanese text, so a second row with the
// same text would show up in entries() but never be used by tr().
const std::unordered_map<std::string, const Entry*>& index() {
    static const std::unordered_map<std::string, const Entry*> map = [] {
        std::unordered_map<std::string, const Entry*> m;
        for (const Entry& e : kTable)
            m.emplace(e.japanese, &e);
        return m;
    }();
    return map;
}

// Cuts a language code at its first separator and lowers the letters A to Z: "en-GB" and "EN_us"
// both give "en", and "ja_JP.UTF-8" gives "ja".
std::string languageOf(const std::string& code) {
    std::string lang;
    for (char c : code) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        lang += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lang;
}

} // namespace

// A view of the table itself, not a copy; it stays valid for the whole program.
std::span<const Entry> entries() {
    return kTable;
}

bool known(const std::string& japanese) {
    return index().count(japanese) != 0;
}

// Only ENGLISH leads to a lookup. A text without a row comes back in Japanese and nothing is
// logged, so a forgotten row shows up only on the English screen.
std::string tr(const std::string& japanese, GlobalController::LANG lang) {
    if (lang != GlobalController::ENGLISH) return japanese;
    auto it = index().find(japanese);
    return it == index().end() ? japanese : std::string(it->second->english);
}

std::string tr(const std::string& japanese) {
    return tr(japanese, GlobalController::langsetting);
}

// The search goes on behind the inserted text, so an `arg` that itself contains "{0}" is not
// filled again and the loop ends. With "Reward in {0}s!" and "5" the mark is found at 10, its
// three characters are replaced, and the search resumes at 11: "Reward in 5s!".
std::string fill(std::string pattern, const std::string& arg) {
    for (size_t at = pattern.find("{0}"); at != std::string::npos;
         at = pattern.find("{0}", at + arg.size()))
        pattern.replace(at, 3, arg);
    return pattern;
}

// The order of the list decides, not the order of the two tests: "fr-FR", "en-GB", "ja" skips the
// first and returns ENGLISH at the second. An empty list, or one with neither language, also ends
// in ENGLISH.
GlobalController::LANG fromPreferredLanguages(const std::vector<std::string>& languages) {
    for (const std::string& code : languages) {
        const std::string lang = languageOf(code);
        if (lang == "ja") return GlobalController::JAPANESE;
        if (lang == "en") return GlobalController::ENGLISH;
    }
    return GlobalController::ENGLISH;
}

std::string otherLanguageName() {
    return GlobalController::langsetting == GlobalController::ENGLISH ? "日本語" : "English";
}

// The new value has to be in langsetting before the save, or the old language would be stored. No
// screen object is touched here; open screens follow through their LocalizedText.
void switchLanguage() {
    GlobalController::langsetting = GlobalController::langsetting == GlobalController::ENGLISH
                                        ? GlobalController::JAPANESE
                                        : GlobalController::ENGLISH;
    eng::Log::info(
        std::string("language: ") +
        (GlobalController::langsetting == GlobalController::ENGLISH ? "English" : "Japanese"));
    GlobalController::saveGameData();
}

// Works down the tree, an object before its children. The text an object shows at this moment
// becomes its key, so this has to run while the texts are still the Japanese ones of the table.
void localizeTree(eng::GameObject& root) {
    auto attach = [&](eng::GameObject& o, const std::string& text) {
        // An object that already has a LocalizedText keeps it, so a second pass over the same tree
        // adds nothing twice.
        if (!known(text) || o.getComponent<LocalizedText>()) return;
        auto* l = o.addComponent<LocalizedText>();
        l->key = text;
        l->apply();
    };
    // At most one text per object is handled: a label goes before an input field, and that before
    // a world text. An object with a label the table does not know is not tried for the others.
    if (auto* l = root.getComponent<eng::Label>())
        attach(root, l->text);
    else if (auto* f = root.getComponent<eng::InputField>())
        attach(root, f->placeholder);
    else if (auto* t = root.getComponent<eng::TextMesh>())
        attach(root, t->text);
    for (const auto& child : root.children())
        localizeTree(*child);
}

// Covers the objects present now; a tree added to the scene later needs its own localizeTree()
// call.
void localizeScene(eng::Scene& scene) {
    for (const auto& root : scene.roots())
        localizeTree(*root);
}

} // namespace gametext
