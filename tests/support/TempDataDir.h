// A fresh, empty data folder for one test: made under the system's temporary folder, installed as
// the file area's folder (the preferences follow it), removed with everything in it afterwards.
#pragma once

#include "support/TempFolder.h"

#include <string>

namespace testsupport {

class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return folder_.path(); }
    /// path() joined with `name`.
    std::string file(const std::string& name) const;

private:
    TempFolder folder_;
    std::string previous_;
};

} // namespace testsupport
