#include "backend/RecordService.h"

#include "backend/ServiceErrors.h"
#include "backend/auth/Secrets.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace backend {

using eng::net::CountQuery;
using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;
using eng::net::SortDirection;
using eng::net::Value;

namespace {

constexpr size_t kChangeBatch = 4096;
constexpr uint64_t kSavesPerPrune = 1024;
// The board's first ranks, which every player's board shows: their records are always kept in
// the record cache. Deeper windows are one player's each; when the store reads them from memory
// in microseconds, putting them into a large cache (and pushing out others) costs more than a
// later read from the store would.
constexpr int64_t kTopRanksKept = 100;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

bool plausibleObjectId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

Record toRecord(const ClassSpec& cls, StoredRecord&& s) {
    Record r(cls.name);
    r.objectId = std::move(s.objectId);
    r.fields = std::move(s.fields);
    return r;
}

std::vector<Record> copies(const RecordService::Shared& shared) {
    std::vector<Record> out;
    out.reserve(shared.size());
    for (const auto& r : shared)
        out.push_back(*r);
    return out;
}

} // namespace

RecordService::RecordService(Store& store, const ServiceSettings& settings)
    : store_(store), settings_(settings), cache_(settings.recordCacheEntries) {
    for (const auto& cls : settings_.schema.classes())
        for (const FieldSpec* f : cls.rankedFields())
            indexes_[{cls.name, f->name}] = std::make_unique<RankIndex>();
    std::lock_guard lock(syncMutex_);
    reloadLocked();
    lastSyncStart_ = Clock::now();
}

int64_t RecordService::now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void RecordService::logError(const std::string& what, const std::exception& e) const {
    if (settings_.log) settings_.log(eng::LogLevel::Error, what + " failed: " + e.what());
}

RankIndex* RecordService::index(const std::string& cls, const std::string& field) const {
    auto it = indexes_.find({cls, field});
    return it == indexes_.end() ? nullptr : it->second.get();
}

int64_t RecordService::indexedCount(const std::string& cls, const std::string& field) const {
    RankIndex* i = index(cls, field);
    return i ? i->size() : 0;
}

void RecordService::reloadLocked() {
    RankSnapshot snap = store_.loadRanks(settings_.schema);
    for (auto& [key, idx] : indexes_) {
        auto c = snap.keys.find(key.first);
        std::vector<RankKey> keys;
        if (c != snap.keys.end()) {
            auto f = c->second.find(key.second);
            if (f != c->second.end()) keys = std::move(f->second);
        }
        idx->assign(std::move(keys));
    }
    // Records changed outside saves (a bulk load): what the cache holds may be gone.
    cache_.clear();
    lastChangeId_ = snap.lastChangeId;
}

void RecordService::syncLocked() {
    for (;;) {
        ChangeBatch batch = store_.changesSince(lastChangeId_, kChangeBatch);
        if (batch.prunedThrough > lastChangeId_) {
            // Entries this process never applied are gone: start over from the records.
            reloadLocked();
            continue;
        }
        bool reloaded = false;
        for (const RankChange& ch : batch.changes) {
            if (ch.kind == RankChange::Kind::Reload) {
                reloadLocked();
                reloaded = true;
                break;
            }
            if (const ClassSpec* cls = settings_.schema.find(ch.className)) {
                for (const FieldSpec* f : cls->rankedFields()) {
                    RankKey oldKey, newKey;
                    const RankKey* oldPtr = nullptr;
                    const RankKey* newPtr = nullptr;
                    auto o = ch.oldValues.find(f->name);
                    if (ch.oldSeq && o != ch.oldValues.end()) {
                        oldKey = RankKey{o->second, *ch.oldSeq};
                        oldPtr = &oldKey;
                    }
                    auto n = ch.newValues.find(f->name);
                    if (n != ch.newValues.end()) {
                        newKey = RankKey{n->second, ch.changeId};
                        newPtr = &newKey;
                    }
                    if (oldPtr || newPtr) index(cls->name, f->name)->replace(oldPtr, newPtr);
                }
            }
            lastChangeId_ = ch.changeId;
        }
        if (!reloaded && batch.changes.size() < kChangeBatch) return;
    }
}

void RecordService::ensureFresh(Clock::time_point since) {
    std::lock_guard lock(syncMutex_);
    // A sync that started after `since` has finished (we hold its lock): it saw everything
    // committed before `since`, so concurrent callers share one round trip to the store.
    if (lastSyncStart_ >= since) return;
    // Recorded only once the sync has succeeded: a failed one must not stand in for the
    // callers waiting behind it.
    const auto start = Clock::now();
    syncLocked();
    lastSyncStart_ = start;
}

void RecordService::maintain() {
    store_.checkReadsWithoutWaiting();
    ensureFresh(Clock::now());
    const int64_t t = now();
    if (t - lastPruneMs_.load() >= 60 * 1000) {
        lastPruneMs_ = t;
        store_.pruneChanges(t - settings_.changeRetentionMs);
    }
}

Result<std::vector<Record>> RecordService::find(const FindQuery& q) {
    auto shared = findShared(q);
    if (!shared.ok()) return shared.error();
    return copies(shared.value());
}

Result<RecordService::Shared> RecordService::findShared(const FindQuery& q) {
    try {
        return findUnguarded(q);
    } catch (const std::exception& e) {
        logError("A find in " + q.className, e);
        return errors::internal();
    }
}

Result<int64_t> RecordService::count(const CountQuery& q) {
    try {
        return countUnguarded(q);
    } catch (const std::exception& e) {
        logError("A count in " + q.className, e);
        return errors::internal();
    }
}

Result<Record> RecordService::save(const Record& r) {
    try {
        return saveUnguarded(r);
    } catch (const std::exception& e) {
        // The store may hold the new version or not: the cache must not answer for it.
        if (r.objectId) cache_.forget(r.className, *r.objectId);
        logError("A save in " + r.className, e);
        return errors::internal();
    }
}

std::optional<RecordService::BoardRead> RecordService::boardRead(const FindQuery& q) const {
    BoardRead b;
    b.cls = settings_.schema.find(q.className);
    if (!b.cls) return std::nullopt;
    if (q.equalTo.size() > 1) return std::nullopt;
    if (q.equalTo.size() == 1) {
        const auto& c = q.equalTo.front();
        if (c.field != Record::kObjectIdField || !c.value.isString() ||
            !plausibleObjectId(*c.value.string()) || q.order)
            return std::nullopt;
        b.objectId = c.value.string();
    } else {
        if (!q.order) return std::nullopt;
        b.order = b.cls->field(q.order->field);
        if (!b.order || !b.order->ranked) return std::nullopt;
        b.descending = q.order->direction == SortDirection::Descending;
    }
    b.limit = q.limit.value_or(settings_.defaultFindLimit);
    b.skip = q.skip;
    if (b.limit < 0 || b.limit > settings_.maxFindLimit || b.skip < 0) return std::nullopt;
    return b;
}

std::optional<RecordService::Shared> RecordService::findWithoutWaiting(const FindQuery& q) {
    if (store_.sharedWriters()) return std::nullopt;
    auto b = boardRead(q);
    if (!b) return std::nullopt;
    if (b->limit == 0) return Shared{};
    // Past the record cache, the store is asked only when it answers from memory too; then a
    // read that would wait after all (no idle connection, a locked file) is left to the caller
    // that may wait, as is any failure, which that caller logs.
    const bool storeToo = store_.readsWithoutWaiting();
    try {
        if (b->objectId) {
            if (b->skip > 0) return Shared{};
            if (auto r = cache_.byId(b->cls->name, *b->objectId)) return Shared{std::move(r)};
            if (!storeToo) return std::nullopt;
            SqlFind sql;
            sql.equalTo.emplace_back(nullptr, q.equalTo.front().value);
            sql.limit = b->limit;
            StoreNoWait noWait;
            return readById(*b->cls, sql);
        }
        if (!storeToo) {
            // Whole from the cache, or not at all.
            const std::vector<int64_t> seqs =
                index(b->cls->name, b->order->name)->window(b->descending, b->skip, b->limit);
            Shared out;
            cache_.bySeqs(seqs, out);
            for (const auto& r : out)
                if (!r) return std::nullopt;
            return out;
        }
        StoreNoWait noWait;
        return rankWindow(*b->cls, *b->order, b->descending, b->skip, b->limit, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int64_t> RecordService::countWithoutWaiting(const CountQuery& q) {
    if (store_.sharedWriters()) return std::nullopt;
    const ClassSpec* cls = settings_.schema.find(q.className);
    const FieldSpec* f = cls ? cls->field(q.field) : nullptr;
    if (!f || !f->ranked) return std::nullopt;
    auto v = Schema::coerce(*f, q.greaterThan);
    if (!v.ok()) return std::nullopt;
    return index(cls->name, f->name)->countGreater(*v.value().number());
}

Result<RecordService::Shared> RecordService::findUnguarded(const FindQuery& q) {
    const ClassSpec* cls = settings_.schema.find(q.className);
    if (!cls) return errors::unknownClass(q.className);
    SqlFind sql;
    bool noMatch = false;
    for (const auto& c : q.equalTo) {
        if (c.field == Record::kObjectIdField) {
            if (!c.value.isString())
                return errors::invalidQuery("The condition on \"objectId\" needs a string.");
            // No record has such an id; and a NUL or bytes that are not UTF-8 must not reach
            // the database, which would cut the text short or refuse it.
            if (!plausibleObjectId(*c.value.string())) noMatch = true;
            sql.equalTo.emplace_back(nullptr, c.value);
            continue;
        }
        const FieldSpec* f = cls->field(c.field);
        if (!f)
            return errors::invalidQuery("Class " + inQuotes(cls->name) + " has no field " +
                                        inQuotes(c.field) + ".");
        auto v = Schema::coerce(*f, c.value);
        if (!v.ok()) return errors::invalidQuery(v.error().message);
        sql.equalTo.emplace_back(f, v.value());
    }
    if (q.order) {
        sql.orderBy = cls->field(q.order->field);
        if (!sql.orderBy)
            return errors::invalidQuery("Cannot order by " + inQuotes(q.order->field) + ": class " +
                                        inQuotes(cls->name) + " has no such field.");
        sql.descending = q.order->direction == SortDirection::Descending;
    }
    const int limit = q.limit.value_or(settings_.defaultFindLimit);
    if (limit < 0 || limit > settings_.maxFindLimit)
        return errors::invalidQuery("The limit must be between 0 and " +
                                    std::to_string(settings_.maxFindLimit) + ".");
    if (q.skip < 0) return errors::invalidQuery("The skip count must not be negative.");
    sql.limit = limit;
    sql.skip = q.skip;
    if (limit == 0 || noMatch) return Shared{};

    if (sql.equalTo.empty() && sql.orderBy && sql.orderBy->ranked)
        return *rankWindow(*cls, *sql.orderBy, sql.descending, sql.skip, sql.limit, true);

    // A record by its id (the board's own record): from the cache when this process is the
    // only writer, and into it.
    const bool byId = sql.equalTo.size() == 1 && !sql.equalTo.front().first && !sql.orderBy;
    if (byId) {
        if (!store_.sharedWriters() && sql.skip == 0)
            if (auto r = cache_.byId(cls->name, *sql.equalTo.front().second.string()))
                return Shared{std::move(r)};
        return readById(*cls, sql);
    }
    Shared out;
    for (auto& s : store_.find(*cls, sql))
        out.push_back(std::make_shared<const Record>(toRecord(*cls, std::move(s))));
    return out;
}

RecordService::Shared RecordService::readById(const ClassSpec& cls, const SqlFind& sql) {
    const uint64_t epoch = cache_.fillEpoch();
    Shared out;
    for (auto& s : store_.find(cls, sql)) {
        const int64_t seq = s.seq;
        auto r = std::make_shared<const Record>(toRecord(cls, std::move(s)));
        cache_.putRead(seq, r, epoch);
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<RecordService::Shared> RecordService::rankWindow(const ClassSpec& cls,
                                                               const FieldSpec& field,
                                                               bool descending, int64_t skip,
                                                               int64_t limit, bool mayWait) {
    if (store_.sharedWriters()) ensureFresh(Clock::now());
    RankIndex* idx = index(cls.name, field.name);
    std::vector<RankKey> keys;
    // A seq names one saved version of a record, so the cache's answer for a seq is right
    // whoever wrote it; only the records it lacks are read from the store. held[i] is
    // keys[i]'s.
    std::vector<RecordCache::Ptr> held;
    for (int attempt = 0; attempt < 3; ++attempt) {
        keys = idx->windowKeys(descending, skip, limit);
        cache_.bySeqs(seqsOf(keys), held);
        std::vector<RankKey> missing;
        for (size_t i = 0; i < keys.size(); ++i)
            if (!held[i]) missing.push_back(keys[i]);
        if (missing.empty()) break;
        const bool keep = mayWait || skip < kTopRanksKept;
        const uint64_t epoch = cache_.fillEpoch();
        std::unordered_map<int64_t, RecordCache::Ptr> read;
        auto take = [&](std::vector<StoredRecord> found) {
            for (auto& s : found) {
                const int64_t seq = s.seq;
                auto r = std::make_shared<const Record>(toRecord(cls, std::move(s)));
                if (keep) cache_.putRead(seq, r, epoch);
                read.emplace(seq, std::move(r));
            }
        };
        take(store_.recordsByRankKeys(cls, field, missing));
        // A key the rank index holds but the store's index does not match exactly (an integer
        // beyond a double's precision): by its seq, which names the same version.
        std::vector<int64_t> unmatched;
        for (const RankKey& key : missing)
            if (!read.count(key.seq)) unmatched.push_back(key.seq);
        if (!unmatched.empty()) take(store_.recordsBySeq(cls, unmatched));
        bool whole = true;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (held[i]) continue;
            if (auto it = read.find(keys[i].seq); it != read.end())
                held[i] = std::move(it->second);
            else
                whole = false;
        }
        if (whole) break;
        // A record in the window was saved again after the index was read (its seq moved):
        // catch the index up and read the window again (catching up may wait for a sync).
        if (!mayWait) return std::nullopt;
        ensureFresh(Clock::now());
    }
    Shared out;
    out.reserve(held.size());
    for (auto& r : held)
        if (r) out.push_back(std::move(r));
    return out;
}

Result<int64_t> RecordService::countUnguarded(const CountQuery& q) {
    const ClassSpec* cls = settings_.schema.find(q.className);
    if (!cls) return errors::unknownClass(q.className);
    const FieldSpec* f = cls->field(q.field);
    if (!f)
        return errors::invalidQuery("Class " + inQuotes(cls->name) + " has no field " +
                                    inQuotes(q.field) + " to count on.");
    auto v = Schema::coerce(*f, q.greaterThan);
    if (!v.ok()) return errors::invalidQuery(v.error().message);
    if (f->ranked) {
        if (store_.sharedWriters()) ensureFresh(Clock::now());
        return index(cls->name, f->name)->countGreater(*v.value().number());
    }
    return store_.countGreater(*cls, *f, v.value());
}

Result<Record> RecordService::saveUnguarded(const Record& r) {
    const ClassSpec* cls = settings_.schema.find(r.className);
    if (!cls) return errors::unknownClass(r.className);
    auto fields = Schema::normalize(*cls, r.fields);
    if (!fields.ok()) return fields.error();
    // Only a record whose run replays to these very fields is stored.
    if (settings_.replayCheck && (cls->replayRequired || r.replay))
        if (auto refused = settings_.replayCheck(*cls, fields.value(), r.replay)) return *refused;

    Record out(cls->name);
    out.fields = fields.value();
    int64_t seq = 0;
    if (!r.objectId) {
        out.objectId = Secrets::randomId();
        out.writeKey = Secrets::randomToken();
        seq = store_.insertRecord(*cls, *out.objectId, out.fields, Secrets::hash(*out.writeKey),
                                  now());
    } else {
        const std::string& id = *r.objectId;
        auto notFound = [&] {
            return errors::make(404, "not_found",
                                "There is no record " + inQuotes(id) + " of class " +
                                    inQuotes(cls->name) + ".");
        };
        if (!plausibleObjectId(id)) return notFound();
        if (!r.writeKey || r.writeKey->empty())
            return errors::make(403, "write_key_required",
                                "This record can only be overwritten with the write key that "
                                "was issued when it was created.");
        const std::string presented = Secrets::hash(*r.writeKey);
        auto outcome = store_.updateRecord(
            *cls, id, out.fields,
            [&](const std::string& stored) { return Secrets::equal(stored, presented); }, now(),
            &seq);
        if (outcome == WriteOutcome::NotFound) return notFound();
        if (outcome == WriteOutcome::Refused)
            return errors::make(403, "write_key_mismatch",
                                "The write key does not match this record.");
        out.objectId = id;
    }
    // In the cache before the answer, so that a read after it finds this version.
    cache_.putSaved(seq, out);
    // The answer is sent only once the indexes include this save, so the caller's next rank
    // query sees it. The record is stored already: should that fail, the answer still says so
    // (an error would have the caller save it again as a new record), and the indexes catch up
    // at the next sync.
    try {
        ensureFresh(Clock::now());
        if (++savesSincePrune_ % kSavesPerPrune == 0) {
            lastPruneMs_ = now();
            store_.pruneChanges(now() - settings_.changeRetentionMs);
        }
    } catch (const std::exception& e) {
        logError("Updating the rank indexes after a save in " + cls->name, e);
    }
    return out;
}

} // namespace backend
