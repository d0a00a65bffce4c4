// The desktop shell: opens a folder or file with its default handler.
#pragma once

#include <string>

namespace zentavo {

class IShell {
  public:
    virtual ~IShell() = default;
    // Runs verb ("open") on a letter path in a normal window; false when nothing was opened.
    virtual bool Execute(const std::string& verb, const std::string& path) = 0;
};

}  // namespace zentavo
