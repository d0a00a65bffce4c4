// Documents of the program's own shown by the desktop: whether some application there opens a
// file of a given type, and opening it with the desktop's default one.
#pragma once

#include <string>

namespace zentavo {

class IDesktopFiles {
  public:
    virtual ~IDesktopFiles() = default;
    // Whether the desktop has an application for files of nativePath's type.
    virtual bool HasViewerFor(const std::string& nativePath) = 0;
    // Opens nativePath with the desktop's default application; false when nothing was started.
    virtual bool Open(const std::string& nativePath) = 0;
};

}  // namespace zentavo
