// Records through the real HTTP client and an in-process server on loopback, on a SQLite file
// and (when a test server is there) on PostgreSQL.
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace backend::test {
namespace {

using eng::net::CountQuery;
using eng::net::Error;
using eng::net::FindQuery;
using eng::net::HttpBackendClient;
using eng::net::HttpClientSettings;
using eng::net::Record;
using eng::net::Result;

// Runs every test body once for each store kind listed at the end of the file. Members are
// destroyed in reverse order of declaration: the client goes first, then the server, then the
// database the server was built on, and last the client's folder. Keep that order when adding
// members.
class RecordsApi : public testing::TestWithParam<StoreKind> {
protected:
    // The order matters: the server is built on the database, and makeClient() reads the address
    // of the running server. When the store is not available, the skip leaves server_ and client_
    // null; the test body then does not run, so nothing touches them.
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>(GetParam());
        if (!db_->available())
            GTEST_SKIP() << "PostgreSQL tests need PARTYLINE_TEST_PG (scripts/test starts one)";
        server_ = std::make_unique<TestServer>(*db_);
        client_ = makeClient(clientDir_.path());
    }

    // Builds a client for whatever server_ is current, so it must be called again after server_ is
    // replaced. The folder stands for the device: a second client on the same folder still has the
    // write keys of the first, while one on a fresh folder has none.
    std::unique_ptr<HttpBackendClient> makeClient(const std::string& dataDir) {
        HttpClientSettings s;
        s.serviceAddress = server_->address();
        // Dereferences an optional, so the server under test must be configured with an
        // application key.
        s.appKey = *server_->apiSettings().appKey;
        s.files.dataDir = dataDir;
        s.timeout = std::chrono::seconds(10);
        return std::make_unique<HttpBackendClient>(s);
    }

    // Turns the callback interface into a plain return value: await() supplies `done` and hands
    // back the result passed to it. The record is taken by value, so a caller can change its own
    // copy and save it again, as the write key test does with `theirs`.
    Result<Record> save(eng::net::BackendClient& c, Record r) {
        return await<Result<Record>>(c, [&](auto done) { c.save(std::move(r), done); });
    }
    Result<Record> save(Record r) { return save(*client_, std::move(r)); }
    Result<std::vector<Record>> find(FindQuery q) {
        return await<Result<std::vector<Record>>>(*client_,
                                                  [&](auto done) { client_->find(q, done); });
    }
    // Counts scores strictly above the given one. With 100, 200, 300, 400, 500 and 150 stored,
    // count(150) gives 4: the record at 150 does not count itself.
    Result<int64_t> count(double greaterThan) {
        return await<Result<int64_t>>(*client_, [&](auto done) {
            client_->count(CountQuery{"HiScore", "score", greaterThan}, done);
        });
    }
    // Returns the new id, or an empty string after recording a failure. The test runs on in that
    // case, so callers that depend on the record check for an empty id.
    std::string create(const std::string& name, double score) {
        auto r = save(hiScore(name, score));
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        return r.ok() ? *r.value().objectId : "";
    }
    // Keeps the order of the result, which is what the ranking tests compare. A failed result
    // gives an empty list but also records a failure, so a test that expects an empty list cannot
    // pass on an error.
    std::vector<std::string> names(const Result<std::vector<Record>>& r) {
        std::vector<std::string> out;
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        if (r.ok())
            for (const auto& rec : r.value())
                out.push_back(rec.text("name"));
        return out;
    }

    TempDir clientDir_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<HttpBackendClient> client_;
};

TEST_P(RecordsApi, CreateThenFindByIdGivesEveryFieldBackInItsTextForm) {
    // After name and score come characterid, knockout and combo. All the numbers differ, so two
    // fields swapped on the way would show below.
    auto created = save(hiScore("名無し", 1500, 17, 12, 7));
    ASSERT_TRUE(created.ok()) << created.error().message;
    ASSERT_TRUE(created.value().objectId);
    ASSERT_TRUE(created.value().writeKey) << "the creator receives the write key";
    const std::string id = *created.value().objectId;

    auto found = find(FindQuery("HiScore").whereEqualTo("objectId", id));
    ASSERT_TRUE(found.ok()) << found.error().message;
    ASSERT_EQ(found.value().size(), 1u);
    const Record& r = found.value()[0];
    EXPECT_EQ(r.text("objectId"), id);
    EXPECT_EQ(r.text("name"), "名無し");
    EXPECT_EQ(r.text("score"), "1500"); // what the board parses as a 64-bit float
    EXPECT_EQ(r.text("characterid"), "17");
    EXPECT_EQ(r.text("knockout"), "12");
    EXPECT_EQ(r.text("combo"), "7");
    EXPECT_FALSE(r.writeKey) << "reads never carry a write key";

    // An id that matches nothing is a successful answer with an empty list, not an error.
    auto none = find(FindQuery("HiScore").whereEqualTo("objectId", "NoSuchRecord0000"));
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
}

TEST_P(RecordsApi, OverwritingNeedsTheWriteKeyIssuedAtCreation) {
    auto created = save(hiScore("ann", 1200));
    ASSERT_TRUE(created.ok());
    const std::string id = *created.value().objectId;
    const std::string key = *created.value().writeKey;

    // The creating device remembers the key: an id alone is enough for it, also after a
    // restart of the game.
    client_.reset();
    // The same folder as before, so the key has to come from what the previous client left there.
    // The old client is destroyed first, so two clients never use the folder at once.
    client_ = makeClient(clientDir_.path());
    // This record carries no writeKey. The save can succeed only because the client adds the
    // remembered key itself.
    Record mine = hiScore("ann", 1500);
    mine.objectId = id;
    auto overwritten = save(mine);
    ASSERT_TRUE(overwritten.ok()) << overwritten.error().message;
    EXPECT_EQ(*overwritten.value().objectId, id);

    // Another device knows the id (it is on every board) but not the key.
    TempDir otherDir;
    // A fresh folder holds no key for this id, so the first attempt goes out without one and the
    // second with a wrong one. The service tells the two apart by their error codes.
    auto other = makeClient(otherDir.path());
    Record theirs = hiScore("mallory", 99999);
    theirs.objectId = id;
    auto noKey = save(*other, theirs);
    ASSERT_FALSE(noKey.ok());
    EXPECT_EQ(noKey.error().status, 403);
    EXPECT_EQ(noKey.error().code, "write_key_required");
    theirs.writeKey = "not-the-key";
    auto wrongKey = save(*other, theirs);
    ASSERT_FALSE(wrongKey.ok());
    EXPECT_EQ(wrongKey.error().code, "write_key_mismatch");
    EXPECT_EQ(wrongKey.error().message, "The write key does not match this record.");

    // Neither refused save may leave a trace: the record still has the score 1500 of the owner's
    // overwrite, not 99999.
    auto stored = find(FindQuery("HiScore").whereEqualTo("objectId", id));
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored.value().size(), 1u);
    EXPECT_EQ(stored.value()[0].text("name"), "ann");
    EXPECT_EQ(stored.value()[0].text("score"), "1500");

    // With the key, any device may write (a player moving the key to a new phone).
    theirs.writeKey = key;
    theirs.set("name", "ann2");
    EXPECT_TRUE(save(*other, theirs).ok());

    // The key is a real one, but of another record. With an id that does not exist the answer is
    // 404, not a complaint about the key.
    Record gone = hiScore("x", 1);
    gone.objectId = "DoesNotExist0000";
    gone.writeKey = key;
    auto missing = save(gone);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().status, 404);
    EXPECT_EQ(missing.error().code, "not_found");
}

TEST_P(RecordsApi, TopListsCountsAndRankWindowsMatchAFullSort) {
    // 45 records, with runs of equal scores; equal scores keep the order they were saved in.
    struct Entry {
        std::string name;
        double score;
    };
    std::vector<Entry> entries;
    // 37 leaves 7 when divided by 15, and 7 and 15 share no factor, so i * 37 % 15 runs through
    // all 15 values before repeating. 45 records therefore give 15 scores, from 0.5 to 1400.5,
    // each held by three records: i = 0, 15 and 30 all get 0.5.
    for (int i = 0; i < 45; ++i)
        entries.push_back({numbered("p", i), double((i * 37) % 15) * 100 + 0.5});
    // Saved one after the other, because the expected order of equal scores is the order of
    // saving.
    for (const auto& e : entries)
        ASSERT_FALSE(create(e.name, e.score).empty());

    auto desc = entries;
    // Has to be a stable sort: std::sort may put equal scores in any order, and the expected lists
    // would then be arbitrary.
    std::stable_sort(desc.begin(), desc.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    // Sorted on its own, because it is not `desc` reversed: equal scores stay oldest first in both
    // directions. Entries 0, 15 and 30 open this list in that order, and close the descending one
    // in the same order.
    auto asc = entries;
    std::stable_sort(asc.begin(), asc.end(),
                     [](const Entry& a, const Entry& b) { return a.score < b.score; });
    auto expectedNames = [](const std::vector<Entry>& v, size_t from, size_t n) {
        std::vector<std::string> out;
        for (size_t i = from; i < std::min(v.size(), from + n); ++i)
            out.push_back(v[i].name);
        return out;
    };

    EXPECT_EQ(names(find(FindQuery("HiScore").orderByDescending("score").setLimit(30))),
              expectedNames(desc, 0, 30));
    EXPECT_EQ(names(find(FindQuery("HiScore").orderByAscending("score").setLimit(30))),
              expectedNames(asc, 0, 30));

    // The board's rank: records strictly greater, plus one; equal scores rank the player first.
    for (double x : {-1.0, 0.5, 700.5, 1400.5, 5000.0}) {
        // The five limits give 45, 42, 21, 0 and 0. At 0.5 the three records with exactly that
        // score drop out, and above 700.5 lie seven scores of three records each.
        auto n = count(x);
        ASSERT_TRUE(n.ok()) << n.error().message;
        EXPECT_EQ(n.value(), std::count_if(entries.begin(), entries.end(),
                                           [&](const Entry& e) { return e.score > x; }))
            << x;
    }

    // The neighbour window: skip = rank - 6, limit 10, puts the player sixth.
    const size_t rank = 20;
    auto window = names(
        find(FindQuery("HiScore").orderByDescending("score").setSkip(int(rank) - 6).setLimit(10)));
    // Rank 20 is index 19, and skipping 14 leaves indexes 14 to 23, with five entries ahead of the
    // player. Index 14 is the last of three equal scores, so the window also cuts through a run of
    // ties.
    EXPECT_EQ(window, expectedNames(desc, rank - 6, 10));
    EXPECT_EQ(window.size(), 10u);
    // Only five of the 45 records are left after skipping 40, so the page is short. Skipping all
    // 45, as below, is still a valid query and gives an empty page.
    EXPECT_EQ(names(find(FindQuery("HiScore").orderByDescending("score").setSkip(40).setLimit(10)))
                  .size(),
              5u);
    EXPECT_TRUE(
        names(find(FindQuery("HiScore").orderByDescending("score").setSkip(45).setLimit(10)))
            .empty());
}

TEST_P(RecordsApi, ASaveMovesItsRecordInTheRanksBeforeTheAnswerArrives) {
    for (int i = 1; i <= 5; ++i)
        create(numbered("r", i), i * 100.0);
    auto mine = save(hiScore("me", 150));
    ASSERT_TRUE(mine.ok());
    // 200, 300, 400 and 500 lie above 150.
    EXPECT_EQ(count(150).value(), 4);

    Record better = hiScore("me", 450);
    // The id makes this save an overwrite instead of a new record. The count that follows is asked
    // as soon as the save is answered, so the ranks must be up to date by then.
    better.objectId = mine.value().objectId;
    ASSERT_TRUE(save(better).ok());
    EXPECT_EQ(count(450).value(), 1);
    EXPECT_EQ(names(find(FindQuery("HiScore").orderByDescending("score").setLimit(3))),
              (std::vector<std::string>{"r5", "me", "r4"}));
    EXPECT_EQ(names(find(FindQuery("HiScore").orderByAscending("score").setLimit(6))).size(), 6u)
        << "the overwrite replaced the old entry instead of adding one";
}

TEST_P(RecordsApi, EachReadAfterASaveShowsItWhereverTheAnswerComesFrom) {
    // A cache of three records: reads come now from memory, now from the database.
    ServiceSettings small = testServiceSettings();
    small.recordCacheEntries = 3;
    client_.reset();
    // Must come before the assignment below: make_unique builds the new server while server_ still
    // holds the old one, so without this call both would run on the same database for a moment.
    // db_ itself stays, and the client is made anew because it needs the new server's address.
    server_->shutdown();
    server_ = std::make_unique<TestServer>(*db_, testApiSettings(), small);
    client_ = makeClient(clientDir_.path());

    std::vector<Record> records;
    for (int i = 0; i < 8; ++i) {
        auto r = save(hiScore(numbered("p", i), i * 10.0));
        ASSERT_TRUE(r.ok());
        records.push_back(r.value());
    }
    for (int round = 0; round < 12; ++round) {
        // Steps through the records as 0, 5, 2, 7, 4, 1, 6, 3 and then 0 again. Each of the eight
        // has its turn before one comes back, so a record is overwritten long after seven others
        // passed through a cache of three.
        Record& mine = records[size_t(round * 5 % 8)];
        const std::string name = "round" + std::to_string(round);
        mine.fields["name"] = eng::net::Value(name);
        // Above every other score: the first saves reach at most 70, and earlier rounds at most 99
        // + round. The record just saved must therefore be first descending and the only one
        // counted above half a point less.
        mine.fields["score"] = eng::net::Value(100.0 + round);
        ASSERT_TRUE(save(mine).ok());
        for (int again = 0; again < 2; ++again) { // the second time from memory, if anywhere
            EXPECT_EQ(names(find(FindQuery("HiScore").whereEqualTo("objectId", *mine.objectId))),
                      std::vector<std::string>{name});
            EXPECT_EQ(names(find(FindQuery("HiScore").orderByDescending("score").setLimit(1))),
                      std::vector<std::string>{name});
            EXPECT_EQ(count(100.0 + round - 0.5).value(), 1);
            // Eight records in ascending order with seven skipped leave just the top one. If an
            // overwrite left its old entry behind, there would be nine, and another entry would
            // come first here.
            auto window = names(find(FindQuery("HiScore").orderByAscending("score").setSkip(7)));
            EXPECT_EQ(window, std::vector<std::string>{name});
        }
    }
}

TEST_P(RecordsApi, BadRecordsAndQueriesGetTheServicesMessage) {
    auto longName = save(hiScore(std::string(33, 'a'), 10));
    ASSERT_FALSE(longName.ok());
    EXPECT_EQ(longName.error().status, 400);
    EXPECT_EQ(longName.error().message,
              "Field \"name\" must be at most 32 characters long (it has 33).");

    Record wrongClass = hiScore("a", 1);
    wrongClass.className = "Scores";
    EXPECT_EQ(save(wrongClass).error().message, "There is no class \"Scores\".");

    // Each query has one fault, paired with a part of the message it must give. The limit 101 and
    // the skip -1 lie just outside what is allowed.
    const std::pair<FindQuery, const char*> bad[] = {
        {FindQuery("HiScore").whereEqualTo("colour", "red"), "has no field \"colour\""},
        {FindQuery("HiScore").whereEqualTo("score", "high"), "must be a number"},
        {FindQuery("HiScore").orderByDescending("colour"), "Cannot order by \"colour\""},
        {FindQuery("HiScore").setLimit(101), "between 0 and 100"},
        {FindQuery("HiScore").setSkip(-1), "must be an integer from 0"},
    };
    for (const auto& [q, fragment] : bad) {
        auto r = find(q);
        ASSERT_FALSE(r.ok()) << fragment;
        EXPECT_EQ(r.error().status, 400) << fragment;
        EXPECT_NE(r.error().message.find(fragment), std::string::npos) << r.error().message;
    }
}

TEST_P(RecordsApi, AFindByAnIdNoRecordCanHaveFindsNothing) {
    const std::string id = create("kim", 300);
    ASSERT_FALSE(id.empty());
    // The NUL is added as a std::string of length 1 because a literal "\0zz" would be read as
    // empty text, and the plain id would be searched for instead.
    const std::string ids[] = {
        id + std::string(1, '\0') + "zz", // a database that ends text at NUL would see `id`
        "\xff\xfe" + id,                  // not UTF-8, which PostgreSQL refuses outright
        id + "-",
        "",
        std::string(65, 'a'),
    };
    for (const auto& other : ids) {
        // The service itself: the game's client sends only UTF-8.
        auto r =
            server_->service().records().find(FindQuery("HiScore").whereEqualTo("objectId", other));
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_TRUE(r.value().empty()) << "found " << r.value().front().text("objectId");
    }
    // NUL is valid UTF-8, so this id, unlike the second one, gets past the client and can be tried
    // over HTTP too.
    auto viaHttp = find(FindQuery("HiScore").whereEqualTo("objectId", ids[0]));
    ASSERT_TRUE(viaHttp.ok()) << viaHttp.error().message;
    EXPECT_TRUE(viaHttp.value().empty());
    // The record is there under its real id, so the empty answers above do not come from an empty
    // store.
    ASSERT_EQ(find(FindQuery("HiScore").whereEqualTo("objectId", id)).value().size(), 1u);
}

TEST_P(RecordsApi, TextThatIsNotUtf8IsRefusedByTheClientInsteadOfSent) {
    // The bytes FF and FE occur nowhere in UTF-8. The same text is tried as a query value, a
    // record field and part of a user name, and each must come back through the callback as an
    // error.
    const std::string bad = "\xff\xfe";
    auto found = find(FindQuery("HiScore").whereEqualTo("objectId", bad));
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error().code, "invalid_text");
    auto saved = save(hiScore(bad, 10));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, "invalid_text");
    auto user = await<Result<eng::net::User>>(
        *client_, [&](auto done) { client_->logIn("name" + bad, "password123", done); });
    ASSERT_FALSE(user.ok());
    EXPECT_EQ(user.error().code, "invalid_text");
    // The client still works afterwards.
    EXPECT_FALSE(create("kim", 1).empty());
}

TEST_P(RecordsApi, ConditionsWithAnOrderAndCountsOnOtherFieldsUseTheDatabase) {
    create("kim", 300);
    create("kim", 100);
    create("lee", 200);
    EXPECT_EQ(
        names(find(FindQuery("HiScore").whereEqualTo("name", "kim").orderByAscending("score"))),
        (std::vector<std::string>{"kim", "kim"}));
    // Builds its own query because the fixture's count() is fixed to the score. Text is compared
    // in order: "kim" sorts before "kz" and "lee" after it, so both records named "kim" stay out.
    auto n = await<Result<int64_t>>(*client_, [&](auto done) {
        client_->count(CountQuery{"HiScore", "name", eng::net::Value("kz")}, done);
    });
    ASSERT_TRUE(n.ok()) << n.error().message;
    EXPECT_EQ(n.value(), 1); // "lee"
}

TEST_P(RecordsApi, RecordsAndRanksSurviveARestartOfTheService) {
    // Four scores, 0, 10, 20 and 30, with three records each. The list taken before the restart
    // therefore also fixes the order among equals, and six records lie above 15.
    for (int i = 0; i < 12; ++i)
        create(numbered("s", i), (i % 4) * 10.0);
    auto before = names(find(FindQuery("HiScore").orderByDescending("score").setLimit(30)));
    client_.reset();
    server_->shutdown();
    server_ = std::make_unique<TestServer>(*db_);
    client_ = makeClient(clientDir_.path());
    EXPECT_EQ(names(find(FindQuery("HiScore").orderByDescending("score").setLimit(30))), before);
    EXPECT_EQ(count(15).value(), 6);
}

// The PostgreSQL half is always registered and skips itself in SetUp() when no test server is
// there.
INSTANTIATE_TEST_SUITE_P(Stores, RecordsApi,
                         testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeKindName);

} // namespace
} // namespace backend::test
