// The application's private file area: the data folder where the save file, the preferences and
// the settings live, and the few file operations the game needs on it. Writes are atomic: a
// reader (or the next start after a crash or power loss) sees either the old file or the new one,
// never a mix or a truncated file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileArea {
public:
    /// Sets the data folder (the game's main, once, from --data-dir or defaultDirectory()). The
    /// folder is created on demand by the first write.
    static void setDirectory(std::string dir);
    /// The data folder: the one set, else defaultDirectory().
    static std::string directory();
    /// The platform's per-user data folder for the game: $XDG_DATA_HOME/partyline, else
    /// $HOME/.local/share/partyline.
    static std::string defaultDirectory();

    /// Joins a folder and a name by the platform's rule: an absolute `name` stands alone, an empty
    /// `dir` gives `name`, otherwise exactly one separator goes between them.
    static std::string join(std::string_view dir, std::string_view name);
    /// join(directory(), name).
    static std::string path(std::string_view name);

    /// True when something exists at `path`.
    static bool exists(const std::string& path);
    /// Creates `dir` and any missing parents, each new one owner-only (0700). False with `error`
    /// set when that fails.
    static bool createDirectories(const std::string& dir, std::string* error);
    /// Reads the whole file into `out`. False with `error` set when it cannot be opened or read,
    /// or when it is larger than `maxBytes` (then nothing is read).
    static bool readAll(const std::string& path, std::vector<uint8_t>& out, std::string* error,
                        size_t maxBytes = std::numeric_limits<size_t>::max());
    /// Replaces the file at `path` with `bytes` atomically: a temporary file in the same folder is
    /// written, flushed to disk and renamed over the target, then the folder is flushed. Creates
    /// the folder when missing. On failure the old file is untouched and `error` says why.
    static bool writeAtomic(const std::string& path, std::span<const uint8_t> bytes,
                            std::string* error);
    /// Deletes the file at `path`. A missing file is no error. False with `error` set otherwise.
    static bool remove(const std::string& path, std::string* error);

    /// Moves a file the game could not use out of the way, under `path` + ".damaged", or
    /// ".damaged-2", ".damaged-3" ... when that name is taken: an earlier damaged copy is never
    /// replaced. `keptAs` receives the new path. False with `error` set when nothing was moved.
    static bool keepAside(const std::string& path, std::string* keptAs, std::string* error);

    /// Removes the temporary files that writeAtomic() left in the data folder when the process
    /// was killed mid-write, if they are older than `minAgeSeconds` (younger ones may belong to
    /// another instance writing right now). Returns how many were removed.
    static int removeStaleTemporaries(int minAgeSeconds = 10);
};

} // namespace eng
