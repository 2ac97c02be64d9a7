// The rank indexes follow the store's change log: saves of other server processes (PostgreSQL),
// a log pruned while a process was behind, and bulk loads into a running service.
#include "ServiceTestSupport.h"

#include "backend/auth/Secrets.h"

#include <gtest/gtest.h>

#include <limits>

namespace backend::test {
namespace {

using eng::net::CountQuery;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Value;

// Returns the id the store gave the record, or an empty string once the expectation has failed.
std::string saveVia(Service& s, Record r) {
    auto out = s.records().save(r);
    EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error().message);
    return out.ok() ? *out.value().objectId : "";
}

// Counts the scores strictly above x. A failed query gives -1, which no real count equals, so it
// cannot pass for an empty board.
int64_t countVia(Service& s, double x) {
    auto n = s.records().count(CountQuery{"HiScore", "score", Value(x)});
    EXPECT_TRUE(n.ok()) << (n.ok() ? "" : n.error().message);
    return n.ok() ? n.value() : -1;
}

// Returns the names of the n best scores, highest first; the names let the tests state the
// expected order readably.
std::vector<std::string> topVia(Service& s, int n) {
    auto r = s.records().find(FindQuery("HiScore").orderByDescending("score").setLimit(n));
    std::vector<std::string> out;
    EXPECT_TRUE(r.ok());
    if (r.ok())
        for (auto& rec : r.value())
            out.push_back(rec.text("name"));
    return out;
}

class SharedDatabase : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so the null services are never used.
        if (!db_.available())
            GTEST_SKIP() << "needs PostgreSQL: PARTYLINE_TEST_PG (scripts/test starts one)";
        // Two services, each with its own store opened on one database, stand in for two server
        // processes. They share nothing else here, so one can learn of the other's saves only
        // through the database.
        a_ = std::make_unique<Service>(db_.open(), testServiceSettings());
        b_ = std::make_unique<Service>(db_.open(), testServiceSettings());
    }
    TestDatabase db_{StoreKind::Postgres};
    std::unique_ptr<Service> a_, b_;
};

TEST_F(SharedDatabase, EachProcessSeesTheOthersSavesInItsNextRankQuery) {
    saveVia(*a_, hiScore("a1", 100));
    saveVia(*a_, hiScore("a2", 300));
    EXPECT_EQ(countVia(*b_, 50), 2);

    auto created = b_->records().save(hiScore("b1", 250));
    ASSERT_TRUE(created.ok());
    Record better = hiScore("b1", 900);
    // The id and write key from the first save make this an overwrite of b1 rather than a second
    // record.
    better.objectId = created.value().objectId;
    better.writeKey = created.value().writeKey;
    ASSERT_TRUE(b_->records().save(better).ok());
    EXPECT_EQ(topVia(*a_, 2), (std::vector<std::string>{"b1", "a2"}));
    EXPECT_EQ(countVia(*a_, 250), 2) << "the overwrite replaced b1's old score in a's index";
    // a1, a2 and b1 once each; a leftover entry for b1's score of 250 would make four.
    EXPECT_EQ(a_->records().indexedCount("HiScore", "score"), 3);
}

TEST_F(SharedDatabase, AProcessThatMissedPrunedChangesReloadsFromTheRecords) {
    // Querying the empty board first means b has already looked at it before the saves and the
    // pruning, so it really does fall behind.
    EXPECT_EQ(countVia(*b_, 0), 0);
    for (int i = 1; i <= 5; ++i)
        saveVia(*a_, hiScore(numbered("p", i), i * 10.0));
    // Everything in the log goes before b looks again.
    a_->store().pruneChanges(std::numeric_limits<int64_t>::max());
    // Scores 20, 30, 40 and 50 lie above 15; without a reload b would still answer from its empty
    // board.
    EXPECT_EQ(countVia(*b_, 15), 4);
    EXPECT_EQ(topVia(*b_, 1), std::vector<std::string>{"p5"});
    saveVia(*a_, hiScore("p6", 60));
    EXPECT_EQ(countVia(*b_, 15), 5) << "and follows the log again after the reload";
}

class BulkLoad : public testing::TestWithParam<StoreKind> {};

TEST_P(BulkLoad, ABulkLoadReachesARunningServiceThroughItsReloadEntry) {
    TestDatabase db(GetParam());
    if (!db.available()) GTEST_SKIP() << "needs PostgreSQL: PARTYLINE_TEST_PG";
    Service running(db.open(), testServiceSettings());
    saveVia(running, hiScore("before", 5000));

    // A separate store handle writes the rows, so they do not pass through the running service's
    // own save path.
    auto loader = db.open();
    const Schema schema = Schema::defaults();
    const ClassSpec& hi = *schema.find("HiScore");
    // The callback builds row i from its number alone: scores run from 0 to 999 and each name is
    // "b" with that number. A row carries the hash of its write key, not the key itself.
    loader->bulkInsert(
        hi, 1000,
        [](size_t i, BulkRow& r) {
            r.objectId = numbered("bulk", 100000 + i);
            r.writeKeyHash = Secrets::hash(numbered("k", i));
            r.fields = {{"name", Value(numbered("b", i))},
                        {"score", Value(double(i))},
                        {"characterid", Value(int64_t(i % 18))},
                        {"knockout", Value(int64_t(0))},
                        {"combo", Value(int64_t(0))}};
        },
        0);
    // Has to run before the checks below, which expect the loaded rows to be indexed.
    running.maintain(); // the server's housekeeping tick
    // The 1000 loaded rows and the one saved before them.
    EXPECT_EQ(running.records().indexedCount("HiScore", "score"), 1001);
    // Ten loaded scores, 990 to 999, and the earlier 5000.
    EXPECT_EQ(countVia(running, 989.5), 11);
    EXPECT_EQ(topVia(running, 3), (std::vector<std::string>{"before", "b999", "b998"}));
    // Later saves get seqs after the loaded rows.
    saveVia(running, hiScore("after", 999));
    // "after" ties with b999 at 999. Its seq is later, so it ranks just behind b999 and still
    // ahead of b998.
    EXPECT_EQ(topVia(running, 4), (std::vector<std::string>{"before", "b999", "after", "b998"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, BulkLoad, testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeKindName);

} // namespace
} // namespace backend::test
