#include "support/TempDataDir.h"

#include "engine/platform/FileArea.h"
#include "engine/platform/Prefs.h"

namespace testsupport {

TempDataDir::TempDataDir() {
    previous_ = eng::FileArea::directory();
    eng::FileArea::setDirectory(path());
    eng::Prefs::reload();
}

// The folder goes after this body: the engine has left it by then.
TempDataDir::~TempDataDir() {
    eng::FileArea::setDirectory(previous_);
    eng::Prefs::reload();
}

std::string TempDataDir::file(const std::string& name) const {
    return eng::FileArea::join(path(), name);
}

} // namespace testsupport
