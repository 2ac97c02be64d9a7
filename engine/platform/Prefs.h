// The key-value preferences store: small strings kept across runs of the application, in one
// JSON file in the data folder ("prefs.json"). Every change is written through at once, atomically.
// A damaged file is reported, set aside as "prefs.json.damaged" and the store starts empty; a file
// that exists but cannot be read is never overwritten.
#pragma once

#include <optional>
#include <string>

namespace eng {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.json";

    /// The value stored under `key`, or nothing when the key is absent.
    static std::optional<std::string> getString(const std::string& key);
    /// The value stored under `key`, or `fallback` when the key is absent.
    static std::string getString(const std::string& key, const std::string& fallback);
    /// True when a value is stored under `key`.
    static bool has(const std::string& key);
    /// Stores `value` under `key` and writes the file. Keys and values must be valid UTF-8. False
    /// (logged) when the value is refused or the file cannot be written; the store then keeps its
    /// previous contents.
    static bool setString(const std::string& key, const std::string& value);
    /// Removes `key`; writes the file when it was present. False (logged) when writing fails.
    static bool deleteKey(const std::string& key);
    /// Removes every key and the file. False (logged) when the file cannot be deleted.
    static bool deleteAll();

    /// Forgets what is in memory; the next use reads the file again.
    static void reload();
    /// Where the store lives: the data folder joined with kFileName.
    static std::string filePath();
};

} // namespace eng
