#include "game/online/RankingSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Mask.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingLoader.h"
#include "game/online/RankingNode.h"
#include "game/online/ScoreFormat.h"
#include "game/run/RunCapsuleRecorder.h"
#include "game/state/GameText.h"
#include "game/state/GlobalController.h"

#include <algorithm>
#include <cstdint>

using eng::net::Error;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;

namespace {

constexpr const char* kNoRecord = "-----";
constexpr const char* kNoValue = "----";
constexpr const char* kUnreadable = "エラー";

void setText(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (eng::Label* l = label.get()) l->text = text;
}

/// A refusal that concerns the run itself, not the record it would go to: its replay was
/// refused, or every check was busy. A new record would be refused the same way.
bool refusedForTheRun(const eng::net::Error& e) {
    return e.code.rfind("replay_", 0) == 0 || e.code == "verification_busy";
}

/// What the message line says when a send was not registered, in the player's words.
std::string notRegisteredText(const eng::net::Error& e) {
    if (e.code == "replay_mismatch")
        return gametext::tr("記録とリプレイが一致しないため登録できません");
    if (e.code == "replay_invalid") return gametext::tr("リプレイが無効なため登録できません");
    if (e.code == "replay_unsupported_version")
        return gametext::tr("このバージョンでは登録できません。アップデートしてください");
    if (e.code == "verification_busy")
        return gametext::tr("ランキングが混み合っています。しばらくしてからどうぞ");
    return gametext::tr("登録できませんでした");
}

/// Shows `face` on `image`; with no face the image is switched off (a picture-less image would
/// draw as a plain panel).
void setFace(const eng::Ref<eng::Image>& image, eng::SpriteRef face) {
    eng::Image* img = image.get();
    if (!img) return;
    img->setEnabled(face != nullptr);
    img->sprite = std::move(face);
}

Error noService() {
    return Error{0, "unavailable", "The online service is not available."};
}

} // namespace

/// The outcome of one backend call, shared between the call's callback and the routine that
/// waits for it: the callback may come after the board has closed, and then fills a slot nobody
/// reads any more. Routines wait on a slot through a lambda that captures it by reference (the
/// slot lives in the routine's frame): g++ 12 destroys non-trivial captures of a co_await
/// operand twice.
template <class R> struct RankingSceneManager::Pending {
    std::optional<R> result;
    bool done() const { return result.has_value(); }
};

// ---- Properties ----------------------------------------------------------------------------

std::optional<std::string> RankingSceneManager::ObjectID() {
    if (_objectid) return _objectid;
    if (auto stored = eng::Prefs::getString(BoardIdPrefsKey())) _objectid = *stored;
    return _objectid;
}

void RankingSceneManager::ObjectID(const std::string& value) {
    if (_objectid && *_objectid == value) return;
    _objectid = value;
    eng::Prefs::setString(BoardIdPrefsKey(), value);
}

std::string RankingSceneManager::BoardIdPrefsKey() const {
    return std::string("board") + "_" + (_board ? _board->ClassName : "") + "_" + OBJECT_ID;
}

std::string RankingSceneManager::BoardWriteKeyPrefsKey() const {
    return std::string("board") + "_" + (_board ? _board->ClassName : "") + "_writeKey";
}

std::string RankingSceneManager::InputtedNameForSave() const {
    eng::InputField* f = nameInputField.get();
    if (!f || f->text().empty()) return gametext::tr("名無し");
    return f->text();
}

// ---- Start ---------------------------------------------------------------------------------

void RankingSceneManager::start() {
    if (eng::Button* b = sendScoreButton.get()) b->interactable = false;
    RankingLoader* loader = RankingLoader::Instance();
    if (!loader || !loader->CurrentRanking || !loader->LastScore) {
        // Opened without a board to show (not through the loader): say so on the lists.
        eng::Log::error("Ranking: the board scene was opened without a board and a score");
        setText(highScoreLabel, kNoRecord);
        resetList(scrollViewTopContent.get(), unavailableNodeTemplate);
        resetList(scrollViewMyRankContent.get(), unavailableNodeTemplate);
        MaskOffOn();
        return;
    }
    _board = *loader->CurrentRanking;
    _lastScore = loader->LastScore;
    eng::Log::info(BoardIdPrefsKey() + "=" + eng::Prefs::getString(BoardIdPrefsKey(), ""));
    startRoutine(GetHighScoreAndRankingBoard());
}

// ---- Backend calls -------------------------------------------------------------------------

std::shared_ptr<RankingSceneManager::Pending<RankingSceneManager::FindResult>>
RankingSceneManager::find(FindQuery query) {
    auto slot = std::make_shared<Pending<FindResult>>();
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!client) {
        slot->result.emplace(noService());
        return slot;
    }
    client->find(std::move(query), [slot](FindResult r) { slot->result.emplace(std::move(r)); });
    return slot;
}

std::shared_ptr<RankingSceneManager::Pending<Result<Record>>>
RankingSceneManager::save(Record record) {
    auto slot = std::make_shared<Pending<Result<Record>>>();
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!client) {
        slot->result.emplace(noService());
        return slot;
    }
    // The record the answer names is the device's from now on, also when the player has left
    // the board before the answer came: its id and key are kept here, not by the waiting routine.
    client->save(std::move(record), [slot, idKey = BoardIdPrefsKey(),
                                     keyKey = BoardWriteKeyPrefsKey()](Result<Record> r) {
        if (r.ok() && r.value().objectId && !r.value().objectId->empty()) {
            if (r.value().writeKey) eng::Prefs::setString(keyKey, *r.value().writeKey);
            eng::Prefs::setString(idKey, *r.value().objectId);
        }
        slot->result.emplace(std::move(r));
    });
    return slot;
}

FindQuery RankingSceneManager::ordered(FindQuery query) const {
    if (_board && _board->Order == ScoreOrder::OrderByDescending)
        query.orderByDescending(COLUMN_SCORE);
    else
        query.orderByAscending(COLUMN_SCORE);
    return query;
}

// ---- The first load ------------------------------------------------------------------------

eng::Routine RankingSceneManager::GetHighScoreAndRankingBoard() {
    busy_ = true;
    setText(scoreLabel, _lastScore->TextForDisplay());
    setFace(nowScoreCharacterImage, faceFor(GlobalController::selectedplayerid));
    setText(comboLabel, std::to_string(GlobalController::bestcombo));
    setText(knockoutLabel, std::to_string(GlobalController::nowknockout));
    setText(captionLabel,
            gametext::fill(gametext::tr("{0}ランキング"), gametext::tr(_board->BoardName)));
    setText(highScoreLabel, gametext::tr("取得中..."));

    // Without a stored id there is nothing to look up: the answer would be "no record".
    std::optional<Record> mine;
    if (auto id = ObjectID(); id && !id->empty()) {
        auto own = find(FindQuery(_board->ClassName).whereEqualTo(OBJECT_ID, *id));
        co_await eng::WaitUntil{[&own] { return own->done(); }};
        const FindResult& r = *own->result;
        ownLookupFailed_ = !r.ok();
        if (!r.ok())
            eng::Log::warning("Ranking: the own record could not be read: " + r.error().message);
        else if (!r.value().empty())
            mine = r.value().front();
    }
    _scoreRecord = mine;
    if (mine)
        if (eng::InputField* f = nameInputField.get()) f->setText(mine->text(COLUMN_NAME));
    showRegistered(mine);

    co_await LoadRankingBoard();
    fetchRank();
    co_await LoadRankingNeighborsBoard();
    decideSend();
    busy_ = false;
}

void RankingSceneManager::showRegistered(const std::optional<Record>& record) {
    if (!record) {
        setText(highScoreLabel, kNoRecord);
        setFace(highScoreCharacterImage, nullptr);
        setText(highComboLabel, kNoValue);
        setText(highKnockoutLabel, kNoValue);
        return;
    }
    auto registered = _board->BuildScore(record->text(COLUMN_SCORE));
    setText(highScoreLabel, registered ? registered->TextForDisplay() : gametext::tr(kUnreadable));
    setFace(highScoreCharacterImage, faceFor(record->text(COLUMN_CHARACTER_ID)));
    setText(highComboLabel, record->text(COLUMN_COMBO));
    setText(highKnockoutLabel, record->text(COLUMN_KNOCKOUT));
}

void RankingSceneManager::decideSend() {
    eng::Button* button = sendScoreButton.get();
    bool better = false;
    if (_scoreRecord) {
        auto registered = _board->BuildScore(_scoreRecord->text(COLUMN_SCORE));
        if (registered) {
            better = _board->Order == ScoreOrder::OrderByDescending
                         ? registered->Value() < _lastScore->Value()
                         : _lastScore->Value() < registered->Value();
            eng::Log::info("登録済みスコア:" + ScoreFormat::decimal(registered->Value()) +
                           " 今回スコア:" + ScoreFormat::decimal(_lastScore->Value()) +
                           " ハイスコア更新:" + (better ? "True" : "False"));
        } else {
            // A registered score that cannot be read cannot be compared: nothing to offer.
            eng::Log::warning("Ranking: the registered score cannot be compared; sending is off");
        }
    } else if (ownLookupFailed_) {
        // The device has a record the service could not show: a send would overwrite it unseen,
        // also with a worse run.
        eng::Log::warning("Ranking: the registered record could not be read; sending is off");
    } else {
        better = GlobalController::gettotalmileage != 0;
    }
    if (button) button->interactable = better;
}

// ---- Lists ---------------------------------------------------------------------------------

eng::GameObject* RankingSceneManager::addRow(eng::RectTransform* content,
                                             const eng::Template* tmpl) {
    if (!content || !tmpl) return nullptr;
    eng::GameObject& parent = content->gameObject();
    eng::GameObject* row = eng::instantiate(tmpl, parent.transform().position(), 0, &parent);
    // Placed under the list as the list stands now; while the board pops in the list is still
    // scaled, and keeping that in the row would leave it oversized for good.
    if (row) {
        row->transform().setLocalScale({1, 1, 1});
        row->transform().setLocalRotation(0);
    }
    return row;
}

eng::GameObject* RankingSceneManager::resetList(eng::RectTransform* content,
                                                const eng::Template* tmpl) {
    if (!content) return nullptr;
    const auto& rows = content->gameObject().children();
    for (size_t i = rows.size(); i-- > 0;)
        eng::GameObject::destroy(rows[i].get());
    return addRow(content, tmpl);
}

eng::GameObject* RankingSceneManager::fillList(eng::RectTransform* content,
                                               const FindResult& result, int firstNo) {
    if (!result.ok()) {
        eng::Log::warning("Ranking: a list could not be loaded: " + result.error().message);
        addRow(content, unavailableNodeTemplate);
        return nullptr;
    }
    if (result.value().empty()) {
        addRow(content, notFoundNodeTemplate);
        return nullptr;
    }
    const std::optional<std::string> ownId = ObjectID();
    eng::GameObject* own = nullptr;
    int n = firstNo;
    for (const Record& rec : result.value()) {
        eng::GameObject* row = addRow(content, rankingNodeTemplate);
        RankingNode* node = row ? row->getComponentInChildren<RankingNode>() : nullptr;
        if (!node) {
            ++n;
            continue;
        }
        auto score = _board->BuildScore(rec.text(COLUMN_SCORE));
        node->setRow(n, rec.text(COLUMN_NAME),
                     score ? score->TextForDisplay() : gametext::tr(kUnreadable),
                     faceFor(rec.text(COLUMN_CHARACTER_ID)), rec.text(COLUMN_COMBO),
                     rec.text(COLUMN_KNOCKOUT));
        const bool mine = ownId && rec.objectId && *rec.objectId == *ownId;
        node->setOwn(mine);
        if (mine && !own) own = row;
        ++n;
    }
    return own;
}

eng::Routine RankingSceneManager::scrollIntoView(eng::Ref<eng::RectTransform> content,
                                                 eng::Ref<eng::GameObject> row) {
    // The list lays its rows out in the late update: their places are known a frame later.
    co_await eng::WaitFrames{1};
    eng::RectTransform* c = content.get();
    eng::GameObject* r = row.get();
    eng::RectTransform* rt = r ? r->getComponent<eng::RectTransform>() : nullptr;
    eng::GameObject* area = c ? c->gameObject().parent() : nullptr;
    eng::RectTransform* view = area ? area->getComponent<eng::RectTransform>() : nullptr;
    if (!c || !rt || !view) co_return;
    // The row in the middle of the window; the scroll view keeps the content within its limits.
    const float middle = rt->anchoredPosition.y + rt->sizeDelta.y * 0.5f;
    c->anchoredPosition.y = std::min(0.0f, view->rect().h * 0.5f - middle);
}

eng::Routine RankingSceneManager::LoadRankingBoard() {
    eng::GameObject* reading = resetList(scrollViewTopContent.get(), readingNodeTemplate);
    eng::Ref<eng::GameObject> readingRow(reading);
    MaskOffOn();
    auto top = find(ordered(FindQuery(_board->ClassName).setLimit(RANKING_TOP)));
    co_await eng::WaitUntil{[&top] { return top->done(); }};
    const FindResult& r = *top->result;
    eng::Log::info("データ取得 : " + std::to_string(r.ok() ? r.value().size() : 0) + "件");
    if (eng::GameObject* row = readingRow.get()) eng::GameObject::destroy(row);
    fillList(scrollViewTopContent.get(), r, 1);
}

std::string RankingSceneManager::highScoreText() const {
    eng::Label* l = highScoreLabel.get();
    return l ? l->text : kNoRecord;
}

void RankingSceneManager::fetchRank() {
    const std::string shown = highScoreText();
    if (shown == kNoRecord) return;
    rankFailed_ = false;
    // Only the latest count may set the rank: an older one arriving late would bring back the
    // rank from before a send.
    const uint64_t generation = ++rankGeneration_;
    auto value = ScoreFormat::parseInt32(shown);
    eng::net::BackendClient* client = OnlineServices::backend();
    if (!value) {
        // An unreadable registered score has no rank: the neighbour list is not waited for.
        eng::Log::warning("Ranking: the registered score [" + shown + "] has no rank");
        rankFailed_ = true;
        return;
    }
    if (!client) {
        eng::Log::info("周囲ランキング：件数取得失敗");
        rankFailed_ = true;
        return;
    }
    eng::Ref<RankingSceneManager> self(this);
    // The rank is counted on the HiScore class whatever the board's class: the board's score
    // ordering and this count agree only for that class (see the boards asset).
    client->count({"HiScore", COLUMN_SCORE, eng::net::Value(*value)},
                  [self, generation](Result<int64_t> r) {
                      RankingSceneManager* me = self.get();
                      if (me && me->rankGeneration_ != generation) me = nullptr;
                      if (!r.ok()) {
                          eng::Log::info("周囲ランキング：件数取得失敗");
                          if (me) me->rankFailed_ = true;
                          return;
                      }
                      // Whatever the service counts, the rank is a 32-bit number from 1 up.
                      const int64_t ahead = std::clamp<int64_t>(r.value(), 0, INT32_MAX - 1);
                      if (me) me->currentRank = int32_t(ahead + 1);
                      eng::Log::info("周囲ランキング：件数取得成功:" + std::to_string(r.value()));
                  });
}

eng::Routine RankingSceneManager::LoadRankingNeighborsBoard() {
    if (highScoreText() == kNoRecord) {
        // No record, no neighbours; but an own record that could not be looked up means the
        // service is away, and the list says so.
        if (ownLookupFailed_) {
            resetList(scrollViewMyRankContent.get(), unavailableNodeTemplate);
            MaskOffOn();
        }
        co_return;
    }
    float waited = 0;
    while (currentRank == 0) {
        if (rankFailed_ || waited >= kNeighborWaitLimit) {
            eng::Log::warning("Ranking: no rank to centre the neighbour list on");
            resetList(scrollViewMyRankContent.get(), unavailableNodeTemplate);
            MaskOffOn();
            co_return;
        }
        co_await eng::WaitSeconds{0.1f};
        waited += 0.1f;
    }
    eng::GameObject* reading = resetList(scrollViewMyRankContent.get(), readingNodeTemplate);
    eng::Ref<eng::GameObject> readingRow(reading);
    MaskOffOn();
    const int numSkip = std::max(0, currentRank - 6);
    eng::Log::info("current:" + std::to_string(currentRank) +
                   " numSkip:" + std::to_string(numSkip));
    auto near =
        find(ordered(FindQuery(_board->ClassName).setSkip(numSkip).setLimit(RANKING_NEIGHBORS)));
    co_await eng::WaitUntil{[&near] { return near->done(); }};
    const FindResult& r = *near->result;
    eng::Log::info("データ取得 : " + std::to_string(r.ok() ? r.value().size() : 0) + "件");
    if (eng::GameObject* row = readingRow.get()) eng::GameObject::destroy(row);
    if (eng::GameObject* own = fillList(scrollViewMyRankContent.get(), r, numSkip + 1))
        co_await scrollIntoView(scrollViewMyRankContent, own);
}

void RankingSceneManager::MaskOffOn() {
    for (const auto& content : {scrollViewTopContent, scrollViewMyRankContent}) {
        eng::RectTransform* c = content.get();
        eng::GameObject* area = c ? c->gameObject().parent() : nullptr;
        eng::Mask* mask = area ? area->getComponent<eng::Mask>() : nullptr;
        if (!mask) continue;
        mask->setEnabled(false);
        mask->setEnabled(true);
    }
}

// ---- Sending -------------------------------------------------------------------------------

void RankingSceneManager::SendScore() {
    if (!_board || !_lastScore) return;
    if (eng::Button* b = sendScoreButton.get()) b->interactable = false;
    setText(highScoreLabel, gametext::tr("送信中..."));
    startRoutine(sendRoutine());
}

eng::Routine RankingSceneManager::sendRoutine() {
    busy_ = true;
    const std::optional<Record> before = _scoreRecord;
    if (!_scoreRecord) {
        Record fresh(_board->ClassName);
        if (auto id = ObjectID(); id && !id->empty()) fresh.objectId = *id;
        _scoreRecord = std::move(fresh);
    }
    Record& rec = *_scoreRecord;
    rec.set(COLUMN_CHARACTER_ID, GlobalController::selectedplayerid);
    rec.set(COLUMN_NAME, InputtedNameForSave());
    rec.set(COLUMN_SCORE, _lastScore->Value());
    rec.set(COLUMN_KNOCKOUT, GlobalController::nowknockout);
    rec.set(COLUMN_COMBO, GlobalController::bestcombo);
    // The run's capsule travels with its score, for the service to play it again.
    if (const std::vector<uint8_t>* capsule = RunCapsuleRecorder::lastCapsule())
        rec.replay = std::string(capsule->begin(), capsule->end());
    if (rec.objectId)
        if (auto key = eng::Prefs::getString(BoardWriteKeyPrefsKey())) rec.writeKey = *key;

    setText(sendMessageLabel, "");
    auto first = save(rec);
    co_await eng::WaitUntil{[&first] { return first->done(); }};
    Result<Record> outcome = std::move(*first->result);
    if (!outcome.ok() && !refusedForTheRun(outcome.error())) {
        // The stored record is gone, or is no longer ours to overwrite: register the run as a
        // new record instead.
        eng::Log::warning("Ranking: the record could not be saved (" + outcome.error().message +
                          "); saving it as a new record");
        _scoreRecord->objectId.reset();
        _scoreRecord->writeKey.reset();
        auto retry = save(*_scoreRecord);
        co_await eng::WaitUntil{[&retry] { return retry->done(); }};
        outcome = std::move(*retry->result);
    }
    if (!outcome.ok() || !outcome.value().objectId) {
        eng::Log::warning(
            "Ranking: the run was not registered: " +
            (outcome.ok() ? std::string("no record id came back") : outcome.error().message));
        setText(sendMessageLabel, outcome.ok() ? gametext::tr("登録できませんでした")
                                               : notRegisteredText(outcome.error()));
        _scoreRecord = before;
        showRegistered(before);
        busy_ = false;
        co_return;
    }
    _scoreRecord = outcome.value();
    ObjectID(*_scoreRecord->objectId);
    setText(highScoreLabel, _lastScore->TextForDisplay());
    setFace(highScoreCharacterImage, faceFor(GlobalController::selectedplayerid));
    setText(highKnockoutLabel, std::to_string(GlobalController::nowknockout));
    setText(highComboLabel, std::to_string(GlobalController::bestcombo));

    co_await LoadRankingBoard();
    // The rank from before the send is stale (a run that rose from 25th to 1st would be shown
    // among ranks 20-29 without its own row): the neighbour list waits for the new count.
    currentRank = 0;
    fetchRank();
    co_await LoadRankingNeighborsBoard();
    busy_ = false;
}

void RankingSceneManager::OnCloseButtonClick() {
    if (eng::Button* b = closeButton.get()) b->interactable = false;
    eng::SceneManager::unloadAsync("Ranking");
}

// ---- Faces ---------------------------------------------------------------------------------

eng::SpriteRef RankingSceneManager::faceFor(int32_t charanum) const {
    if (charanum >= 0 && size_t(charanum) < faceicons.size() && faceicons[size_t(charanum)])
        return faceicons[size_t(charanum)];
    return unknownfaceicon;
}

eng::SpriteRef RankingSceneManager::faceFor(const std::string& characterText) const {
    auto n = ScoreFormat::parseInt32(characterText);
    return faceFor(n ? *n : -1);
}
