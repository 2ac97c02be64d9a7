// The ranking board scene ("Ranking", opened over the result screen): this run's score, the
// player's registered record, the best records and the records around the player's rank, and
// the name field and send button that register the run when it beats the registered record.
//
// Everything runs as step routines on the frame loop, one chain at a time: the first load (own
// record, top list, rank count, neighbour list, send decision), then at most one send (save, top
// list, rank count, neighbour list). The device's own record is found by the object id kept in
// the preferences ("board_<class>_objectId"), the key that allows overwriting it beside it
// ("board_<class>_writeKey").
//
// Where the service or its data fail, the board says so and carries on: an unusable record
// field shows "エラー" or the unknown face, a list that cannot load shows its "unavailable" row,
// the neighbour list gives up waiting for a rank after kNeighborWaitLimit seconds (or at once when
// the count failed, or the own record could not be looked up), and a send whose retry fails too
// puts the registered record back on the labels instead of the run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/net/BackendClient.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/online/IScore.h"
#include "game/online/RankingInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RankingSceneManager : public eng::Behaviour {
public:
    static constexpr const char* OBJECT_ID = "objectId";
    static constexpr const char* COLUMN_CHARACTER_ID = "characterid";
    static constexpr const char* COLUMN_NAME = "name";
    static constexpr const char* COLUMN_SCORE = "score";
    static constexpr const char* COLUMN_KNOCKOUT = "knockout";
    static constexpr const char* COLUMN_COMBO = "combo";
    static constexpr int32_t RANKING_TOP = 30;
    static constexpr int32_t RANKING_NEIGHBORS = 10;

    /// How long the neighbour list waits for the player's rank before it shows its
    /// "unavailable" row, in seconds of game time.
    static constexpr float kNeighborWaitLimit = 5.0f;

    // Set in the scene.
    eng::Ref<eng::Label> captionLabel;
    eng::Ref<eng::Label> highScoreLabel;
    eng::Ref<eng::Label> scoreLabel;
    eng::Ref<eng::Label> highComboLabel;
    eng::Ref<eng::Label> comboLabel;
    eng::Ref<eng::Label> highKnockoutLabel;
    eng::Ref<eng::Label> knockoutLabel;
    eng::Ref<eng::Image> highScoreCharacterImage;
    eng::Ref<eng::Image> nowScoreCharacterImage;
    eng::Ref<eng::InputField> nameInputField;
    eng::Ref<eng::Button> sendScoreButton;
    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::RectTransform> scrollViewTopContent;
    eng::Ref<eng::RectTransform> scrollViewMyRankContent;
    /// The message line under the score table: why a send was not registered (empty otherwise).
    eng::Ref<eng::Label> sendMessageLabel;
    const eng::Template* rankingNodeTemplate = nullptr;
    const eng::Template* readingNodeTemplate = nullptr;
    const eng::Template* notFoundNodeTemplate = nullptr;
    const eng::Template* unavailableNodeTemplate = nullptr;
    /// Face icons by character number (the 18 playable characters).
    std::vector<eng::SpriteRef> faceicons;
    /// Shown for a record whose character is not in `faceicons`.
    eng::SpriteRef unknownfaceicon;

    /// The device's record id: cached, else read from the preferences (none when absent).
    std::optional<std::string> ObjectID();
    /// Keeps `value` as the record id and writes it to the preferences when it changed.
    void ObjectID(const std::string& value);
    /// "board_" + class + "_objectId".
    std::string BoardIdPrefsKey() const;
    /// "board_" + class + "_writeKey": where the key that may overwrite the record is kept.
    std::string BoardWriteKeyPrefsKey() const;
    /// The name field's text, or "名無し" when it is empty.
    std::string InputtedNameForSave() const;

    /// The send button.
    void SendScore();
    /// The close button: closes the board scene, the result screen stays.
    void OnCloseButtonClick();

    /// The board start (first frame).
    void start() override;

    /// A load or a send is under way (its routine chain has not finished).
    bool isBusy() const { return busy_; }

    const char* typeName() const override { return "RankingSceneManager"; }

    // State, readable by tests and dumps.
    std::optional<std::string> _objectid;
    int32_t currentRank = 0;
    std::optional<RankingInfo> _board;
    std::shared_ptr<const IScore> _lastScore;
    std::optional<eng::net::Record> _scoreRecord;

private:
    template <class R> struct Pending;
    using FindResult = eng::net::Result<std::vector<eng::net::Record>>;

    eng::Routine GetHighScoreAndRankingBoard();
    eng::Routine LoadRankingBoard();
    void fetchRank();
    eng::Routine LoadRankingNeighborsBoard();
    eng::Routine sendRoutine();
    void MaskOffOn();

    /// Starts a find; the routine waits for the returned slot to fill.
    std::shared_ptr<Pending<FindResult>> find(eng::net::FindQuery query);
    std::shared_ptr<Pending<eng::net::Result<eng::net::Record>>> save(eng::net::Record record);
    eng::net::FindQuery ordered(eng::net::FindQuery query) const;

    void decideSend();
    /// The own-record labels for `record`, or the no-record dashes.
    void showRegistered(const std::optional<eng::net::Record>& record);
    /// Empties a list and puts one row of `tmpl` in it.
    eng::GameObject* resetList(eng::RectTransform* content, const eng::Template* tmpl);
    /// Fills a list with the records of `result` numbered from `firstNo`; the player's own row
    /// is marked and returned (nullptr when it is not in the list).
    eng::GameObject* fillList(eng::RectTransform* content, const FindResult& result, int firstNo);
    /// Scrolls `content` so that `row` shows in the middle of its window.
    eng::Routine scrollIntoView(eng::Ref<eng::RectTransform> content,
                                eng::Ref<eng::GameObject> row);
    eng::GameObject* addRow(eng::RectTransform* content, const eng::Template* tmpl);
    eng::SpriteRef faceFor(const std::string& characterText) const;
    eng::SpriteRef faceFor(int32_t charanum) const;
    std::string highScoreText() const;

    bool rankFailed_ = false;
    uint64_t rankGeneration_ = 0;
    /// The own-record find failed (rather than finding nothing): the service is unreachable.
    bool ownLookupFailed_ = false;
    bool busy_ = false;
};
