// The write keys of the records this device created, kept in a file in the data folder, so that
// a caller that keeps only a record's object id (as the ranking board does) can still overwrite
// its own record after a restart.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace eng::net {

class WriteKeyStore {
public:
    /// `path` of the file; empty keeps the keys in memory only. Reads the file at once.
    explicit WriteKeyStore(std::string path);

    std::optional<std::string> find(const std::string& className,
                                    const std::string& objectId) const;
    /// Remembers the key and rewrites the file (owner-only); failures are logged.
    void remember(const std::string& className, const std::string& objectId,
                  const std::string& writeKey);

private:
    std::string path_;
    std::map<std::pair<std::string, std::string>, std::string> keys_;
};

} // namespace eng::net
