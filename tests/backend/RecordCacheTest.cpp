// The record cache behind the board's reads from memory: which version of a record it gives,
// what it refuses to keep, and the record service's reads after saves that race with them.
#include "backend/RecordCache.h"
#include "ServiceTestSupport.h"
#include "backend/storage/SqliteStore.h"
#include "support/ForwardingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace backend::test {
namespace {

using eng::net::CountQuery;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Value;

Record version(const std::string& id, const std::string& name, double score) {
    Record r = hiScore(name, score);
    r.objectId = id;
    return r;
}

/// As a read from the store gives it to the cache: shared with the reader's answer.
RecordCache::Ptr read(const std::string& id, const std::string& name, double score) {
    return std::make_shared<const Record>(version(id, name, score));
}

std::string nameOf(const RecordCache::Ptr& r) {
    return r ? r->text("name") : "(none)";
}

TEST(RecordCache, ASaveReplacesTheRecordsEntryAndItsOldSeqIsGone) {
    RecordCache cache(16);
    Record first = version("A1", "first", 100);
    first.writeKey = "secret";
    cache.putSaved(10, first);
    EXPECT_EQ(nameOf(cache.bySeq(10)), "first");
    EXPECT_FALSE(cache.bySeq(10)->writeKey) << "reads never carry a write key";

    cache.putSaved(20, version("A1", "second", 200));
    int64_t seq = 0;
    EXPECT_EQ(nameOf(cache.byId("HiScore", "A1", &seq)), "second");
    EXPECT_EQ(seq, 20);
    EXPECT_EQ(cache.bySeq(10), nullptr) << "the old version is no record's any more";
    EXPECT_EQ(cache.byId("OtherClass", "A1"), nullptr) << "ids are per class";
    EXPECT_EQ(cache.size(), 1u);
}

TEST(RecordCache, AReadFromTheStoreNeverBringsBackAnOlderVersion) {
    struct Case {
        const char* what;
        bool evictTheSave;   // the newer save's entry is pushed out before the read is put
        bool readBeganAfter; // the read began after the save (it saw the new version)
        const char* expected;
    };
    const Case cases[] = {
        {"a read older than the held save", false, false, "second"},
        {"a read older than an evicted save", true, false, "(none)"},
        {"a read that began after the save", true, true, "second"},
    };
    for (const Case& c : cases) {
        RecordCache cache(2);
        cache.putSaved(10, version("A1", "first", 100));
        uint64_t epoch = cache.fillEpoch(); // a read of the store begins, sees seq 10
        cache.putSaved(20, version("A1", "second", 200));
        if (c.evictTheSave) {
            cache.putSaved(30, version("B1", "other", 1));
            cache.putSaved(40, version("C1", "other", 2));
            ASSERT_EQ(cache.byId("HiScore", "A1"), nullptr);
        }
        if (c.readBeganAfter) {
            epoch = cache.fillEpoch();
            cache.putRead(20, read("A1", "second", 200), epoch);
        } else {
            cache.putRead(10, read("A1", "first", 100), epoch);
        }
        EXPECT_EQ(nameOf(cache.byId("HiScore", "A1")), c.expected) << c.what;
    }
}

TEST(RecordCache, FailedSavesAndReloadsDropWhatTheyMayHaveChanged) {
    RecordCache cache(8);
    cache.putSaved(10, version("A1", "a", 1));
    cache.putSaved(11, version("B1", "b", 2));
    const uint64_t epoch = cache.fillEpoch();
    cache.forget("HiScore", "A1");
    EXPECT_EQ(cache.byId("HiScore", "A1"), nullptr);
    EXPECT_EQ(cache.bySeq(10), nullptr);
    cache.putRead(10, read("A1", "a", 1), epoch);
    EXPECT_EQ(cache.byId("HiScore", "A1"), nullptr) << "a read under way when the save failed";
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

TEST(RecordCache, HoldsAtMostItsCapacityAndDropsTheLeastRecentlyUsed) {
    RecordCache cache(2);
    cache.putSaved(1, version("A1", "a", 1));
    cache.putSaved(2, version("B1", "b", 2));
    EXPECT_NE(cache.bySeq(1), nullptr); // A1 is now the more recent
    cache.putSaved(3, version("C1", "c", 3));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.byId("HiScore", "A1"), nullptr);
    EXPECT_EQ(cache.byId("HiScore", "B1"), nullptr);
    EXPECT_NE(cache.byId("HiScore", "C1"), nullptr);

    RecordCache none(0);
    none.putSaved(1, version("A1", "a", 1));
    EXPECT_EQ(none.bySeq(1), nullptr);
}

TEST(RecordCache, AWindowLookedUpAtOnceGivesEachSeqsRecordInPlaceAndCountsAsAUse) {
    RecordCache cache(3);
    cache.putSaved(1, version("A1", "a", 1));
    cache.putSaved(2, version("B1", "b", 2));
    cache.putSaved(3, version("C1", "c", 3));
    std::vector<RecordCache::Ptr> out{read("X", "stale", 0)};
    cache.bySeqs({3, 9, 1}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(nameOf(out[0]), "c");
    EXPECT_EQ(out[1], nullptr) << "a seq the cache lacks";
    EXPECT_EQ(nameOf(out[2]), "a");
    cache.putSaved(4, version("D1", "d", 4)); // B1, not looked up, goes first
    EXPECT_EQ(cache.byId("HiScore", "B1"), nullptr);
    EXPECT_NE(cache.byId("HiScore", "A1"), nullptr);
    cache.bySeqs({}, out);
    EXPECT_TRUE(out.empty());
}

/// A SQLite store that says other processes write to it, as PostgreSQL does.
class SharedWritersStore : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    bool sharedWriters() const override { return true; }
};

TEST(RecordService, MemoryAnswersBoardReadsOnlyForAStoreNoOtherProcessWrites) {
    for (bool shared : {false, true}) {
        TestDatabase db(StoreKind::Sqlite);
        std::unique_ptr<Store> store = db.open();
        if (shared) store = std::make_unique<SharedWritersStore>(std::move(store));
        Service service(std::move(store), testServiceSettings());
        auto saved = service.records().save(hiScore("kim", 100));
        ASSERT_TRUE(saved.ok());
        const auto top = FindQuery("HiScore").orderByDescending("score").setLimit(30);
        const auto mine = FindQuery("HiScore").whereEqualTo("objectId", *saved.value().objectId);
        const CountQuery better{"HiScore", "score", Value(50.0)};
        EXPECT_EQ(service.records().findWithoutWaiting(top).has_value(), !shared);
        EXPECT_EQ(service.records().findWithoutWaiting(mine).has_value(), !shared);
        EXPECT_EQ(service.records().countWithoutWaiting(better).has_value(), !shared);
        // What memory cannot answer, or what is to be refused, is left to the store's path.
        EXPECT_FALSE(
            service.records().findWithoutWaiting(FindQuery("HiScore").whereEqualTo("name", "kim")));
        EXPECT_FALSE(
            service.records().findWithoutWaiting(FindQuery("Nope").orderByDescending("score")));
        EXPECT_FALSE(service.records().findWithoutWaiting(
            FindQuery("HiScore").orderByDescending("score").setLimit(100000)));
        EXPECT_FALSE(service.records().countWithoutWaiting({"HiScore", "name", Value("x")}));
    }
}

TEST(RecordService, BoardReadsTheCacheLacksAreReadWithoutWaitingFromAStoreInMemory) {
    TestDatabase db(StoreKind::Sqlite);
    ServiceSettings settings = testServiceSettings();
    settings.recordCacheEntries = 0; // nothing held: every record comes from the store
    Service service(db.open(), settings);
    std::vector<Record> saved;
    for (int i = 0; i < 5; ++i)
        saved.push_back(service.records().save(hiScore(numbered("p", i), 10.0 * i)).value());
    const auto byId = FindQuery("HiScore").whereEqualTo("objectId", *saved[2].objectId);
    const auto window = FindQuery("HiScore").orderByDescending("score").setSkip(1).setLimit(3);
    // Housekeeping checks again, when due, whether the files are in the page cache; a small
    // file just written is.
    service.maintain();
    ASSERT_TRUE(service.store().readsWithoutWaiting());
    auto one = service.records().findWithoutWaiting(byId);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0]->text("name"), "p2");
    auto rows = service.records().findWithoutWaiting(window);
    ASSERT_TRUE(rows);
    std::vector<std::string> names;
    for (const auto& r : *rows)
        names.push_back(r->text("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"p3", "p2", "p1"}));
}

TEST(RecordService, OnlyTheTopOfTheBoardIsKeptWhenTheStoreReadsFromMemory) {
    TestDatabase db(StoreKind::Sqlite);
    {
        Service writer(db.open(), testServiceSettings());
        for (int i = 0; i < 130; ++i)
            ASSERT_TRUE(writer.records().save(hiScore(numbered("p", i), double(i))).ok());
    }
    // A service started on them holds none of them yet.
    Service service(db.open(), testServiceSettings());
    ASSERT_TRUE(service.store().readsWithoutWaiting());
    const auto ranks = [](int skip) {
        return FindQuery("HiScore").orderByDescending("score").setSkip(skip).setLimit(10);
    };
    struct Case {
        int skip;
        size_t kept;
    };
    size_t held = service.records().cache().size();
    for (const Case& c : {Case{0, 10}, Case{90, 10}, Case{110, 0}}) {
        auto rows = service.records().findWithoutWaiting(ranks(c.skip));
        ASSERT_TRUE(rows) << c.skip;
        ASSERT_EQ(rows->size(), 10u);
        EXPECT_EQ((*rows)[0]->text("name"), numbered("p", 129 - c.skip));
        EXPECT_EQ(service.records().cache().size(), held + c.kept) << "window at " << c.skip;
        held = service.records().cache().size();
    }
    // Where the store may wait (a request thread), what it read is kept, deep or not.
    ASSERT_TRUE(service.records().find(ranks(115)).ok());
    EXPECT_EQ(service.records().cache().size(), held + 10);
}

TEST(SqliteStore, ACallThatMustNotWaitThrowsInsteadOfWaitingForAConnection) {
    TempDir dir;
    SqliteSettings s;
    s.path = dir.file("one.sqlite");
    s.fullSync = false;
    s.connections = 1;
    SqliteStore store(s);
    const Schema schema = Schema::defaults();
    store.prepare(schema);
    const ClassSpec& cls = *schema.find("HiScore");
    SqlFind all;
    bool threw = false;
    // The callback runs while the change holds the store's only connection.
    store.changeLoginThrottle("someone", [&](const LoginThrottleState&) {
        StoreNoWait noWait;
        try {
            store.find(cls, all);
        } catch (const StoreWouldWait&) {
            threw = true;
        }
        return std::optional<LoginThrottleState>();
    });
    EXPECT_TRUE(threw);
    StoreNoWait noWait;
    EXPECT_NO_THROW(store.find(cls, all)) << "an idle connection does not wait";
}

TEST(SqliteStore, RecordsByRankKeysFindExactlyTheSavedVersionsTheKeysName) {
    TempDir dir;
    SqliteSettings s;
    s.path = dir.file("keys.sqlite");
    s.fullSync = false;
    SqliteStore store(s);
    const Schema schema = Schema::defaults();
    store.prepare(schema);
    const ClassSpec& cls = *schema.find("HiScore");
    const FieldSpec& score = *cls.field("score");
    std::map<std::string, int64_t> seq;
    for (const auto& [id, value] :
         std::vector<std::pair<std::string, double>>{{"a", 10}, {"b", 10}, {"c", 10}, {"d", 20}})
        seq[id] =
            store.insertRecord(cls, id, {{"name", Value(id)}, {"score", Value(value)}}, "k", 1);
    const int64_t oldB = seq["b"];
    ASSERT_EQ(store.updateRecord(
                  cls, "b", {{"name", Value("b")}, {"score", Value(30.0)}},
                  [](const std::string&) { return true; }, 2, &seq["b"]),
              WriteOutcome::Stored);
    // Tied values, a key whose record was saved again since (its old seq), one not in order.
    const std::vector<RankKey> keys = {
        {10, seq["c"]}, {10, oldB}, {20, seq["d"]}, {10, seq["a"]}, {30, seq["b"]}};
    auto names = [](std::vector<StoredRecord> found) {
        std::vector<std::string> out;
        for (const auto& r : found)
            out.push_back(*r.fields.at("name").string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> expected = {"a", "b", "c", "d"};
    EXPECT_EQ(names(store.recordsByRankKeys(cls, score, keys)), expected);
    // What every store does without a faster way: by seq.
    EXPECT_EQ(names(store.Store::recordsByRankKeys(cls, score, keys)), expected);
    EXPECT_TRUE(store.recordsByRankKeys(cls, score, {{10, oldB}}).empty());
}

TEST(RecordService, WindowsReadFromTheStoreKeepTheBoardsOrderAmongTies) {
    TestDatabase db(StoreKind::Sqlite);
    ServiceSettings settings = testServiceSettings();
    settings.recordCacheEntries = 0; // every record of every window from the store
    Service service(db.open(), settings);
    std::vector<Record> saved;
    for (int i = 0; i < 8; ++i)
        saved.push_back(
            service.records().save(hiScore(numbered("p", i), i < 6 ? 50 : 10.0 * i)).value());
    // Saved again with the same score: it goes to the end of its tie.
    Record again = hiScore(numbered("p", 1), 50);
    again.objectId = saved[1].objectId;
    again.writeKey = saved[1].writeKey;
    ASSERT_TRUE(service.records().save(again).ok());
    const std::vector<std::string> board = {"p7", "p6", "p0", "p2", "p3", "p4", "p5", "p1"};
    service.maintain();
    for (int skip = 0; skip < 8; ++skip) {
        const auto q = FindQuery("HiScore").orderByDescending("score").setSkip(skip).setLimit(4);
        const std::vector<std::string> want(board.begin() + skip,
                                            board.begin() + std::min(8, skip + 4));
        auto viaThread = service.records().find(q);
        ASSERT_TRUE(viaThread.ok());
        std::vector<std::string> got;
        for (const auto& r : viaThread.value())
            got.push_back(r.text("name"));
        EXPECT_EQ(got, want) << "skip " << skip;
        auto viaLoop = service.records().findWithoutWaiting(q);
        ASSERT_TRUE(viaLoop) << "skip " << skip;
        got.clear();
        for (const auto& r : *viaLoop)
            got.push_back(r->text("name"));
        EXPECT_EQ(got, want) << "skip " << skip << ", without waiting";
    }
}

TEST(RecordService, EveryWriterReadsItsOwnLastSaveWhileOthersSaveAndReadAtOnce) {
    // Writers overwrite their own records and read them back at once, by id and in the ranks,
    // through the paths the event loop and the request threads take, with a cache too small to
    // hold everything (entries come and go all the time).
    TestDatabase db(StoreKind::Sqlite);
    ServiceSettings settings = testServiceSettings();
    settings.recordCacheEntries = 5;
    Service service(db.open(), settings);
    constexpr int kWriters = 4, kRounds = 40;
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(service.records().save(hiScore(numbered("idle", i), i * 3.0)).ok());

    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            auto created = service.records().save(hiScore(numbered("w", w), 0));
            if (!created.ok()) return void(++wrong);
            Record mine = created.value();
            for (int round = 1; round <= kRounds; ++round) {
                mine.fields["score"] = Value(double(1000 * round + w));
                mine.fields["name"] = Value(numbered("w", w) + "-" + std::to_string(round));
                if (!service.records().save(mine).ok()) return void(++wrong);
                const std::string expected = mine.text("name");
                const auto byId = FindQuery("HiScore").whereEqualTo("objectId", *mine.objectId);
                auto fast = service.records().findWithoutWaiting(byId);
                if (fast && (fast->size() != 1 || (*fast)[0]->text("name") != expected)) ++wrong;
                auto slow = service.records().find(byId);
                if (!slow.ok() || slow.value().size() != 1 ||
                    slow.value()[0].text("name") != expected)
                    ++wrong;
                // In the top list: every writer of this round or a later one is above the idle
                // records, so this one is among the first kWriters.
                const auto top = FindQuery("HiScore").orderByDescending("score").setLimit(kWriters);
                auto shown = service.records().findWithoutWaiting(top);
                auto listed = service.records().find(top);
                auto holds = [&](const auto& records, auto text) {
                    for (const auto& r : records)
                        if (text(r) == expected) return true;
                    return false;
                };
                if (shown && !holds(*shown, [](const auto& r) { return r->text("name"); })) ++wrong;
                if (!listed.ok() ||
                    !holds(listed.value(), [](const auto& r) { return r.text("name"); }))
                    ++wrong;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(service.records().cache().size(), 5u);
    auto n =
        service.records().countWithoutWaiting({"HiScore", "score", Value(1000.0 * kRounds - 1)});
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, kWriters);
}

} // namespace
} // namespace backend::test
