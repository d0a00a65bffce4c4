// The desktop's applications for the program's own documents: the file's MIME type from Qt's
// MIME database, its handlers from the freedesktop.org association files, opening through
// QDesktopServices.
#pragma once

#include "platform/DesktopFiles.h"

namespace zentavo {

class QtDesktopFiles final : public IDesktopFiles {
  public:
    bool HasViewerFor(const std::string& nativePath) override;
    bool Open(const std::string& nativePath) override;
};

}  // namespace zentavo
