// The movie host tests' waits and test movies.
#pragma once

#include <QString>

#include "tests/support/QtTestApp.h"
#include "ui/MovieHost.h"

namespace zentavo::test {

// Waits for the named movie's load to finish, whichever way it ends.
inline bool WaitForLoad(const CShockwaveFlash& flash) {
    return ProcessEventsUntil([&] { return flash.IsLoaded() || !flash.Errors().isEmpty(); });
}

inline QString MoviePath(const char* name) {
    return QStringLiteral(ZENTAVO_SOURCE_DIR "/tests/ui/movies/") + QLatin1String(name);
}

}  // namespace zentavo::test
