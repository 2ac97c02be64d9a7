#include "support/TempDataDir.h"

#include "engine/platform/FileArea.h"
#include "engine/platform/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempDataDir::TempDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "partyline-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    previous_ = eng::FileArea::directory();
    eng::FileArea::setDirectory(path_);
    eng::Prefs::reload();
}

TempDataDir::~TempDataDir() {
    eng::FileArea::setDirectory(previous_);
    eng::Prefs::reload();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDataDir::file(const std::string& name) const {
    return eng::FileArea::join(path_, name);
}

} // namespace testsupport
