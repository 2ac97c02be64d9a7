/*
 * Maps a class name and object id to that record's write key, in memory and mirrored to one JSON
 * file. The constructor loads the file once; after that `find` reads only the map, and `remember`
 * writes the whole map out when a key is new or changed.
 */
#include "engine/net/WriteKeyStore.h"

#include "engine/core/Log.h"
#include "engine/net/PrivateFile.h"

#include <nlohmann/json.hpp>

namespace eng::net {

WriteKeyStore::WriteKeyStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    auto text = PrivateFile::read(path_);
    if (!text) return;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::warning("The saved record keys in " + path_ +
                     " are damaged; records created "
                     "earlier on this device can no longer be overwritten.");
        return;
    }
    for (auto& [cls, ids] : j.items()) {
        // The file nests ids under class names. Entries of another shape are skipped one by one so
        // that the rest still load; the next rewrite, made from the map, leaves them out.
        if (!ids.is_object()) continue;
        for (auto& [id, key] : ids.items())
            if (key.is_string()) keys_[{cls, id}] = key.get<std::string>();
    }
}

std::optional<std::string> WriteKeyStore::find(const std::string& className,
                                               const std::string& objectId) const {
    auto it = keys_.find({className, objectId});
    if (it == keys_.end()) return std::nullopt;
    return it->second;
}

void WriteKeyStore::remember(const std::string& className, const std::string& objectId,
                             const std::string& writeKey) {
    // For a new record this creates an empty slot, which then differs from the key. A key already
    // held returns before the disk is touched.
    auto& slot = keys_[{className, objectId}];
    if (slot == writeKey) return;
    slot = writeKey;
    if (path_.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : keys_)
        j[k.first][k.second] = v;
    std::string error;
    if (!PrivateFile::write(path_, j.dump(), &error))
        Log::warning("Could not keep a record's write key: " + error);
}

} // namespace eng::net
