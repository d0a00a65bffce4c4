// The desktop's applications for tests: answers whether a viewer exists as scripted and records
// what it was asked to open, without starting anything.
#pragma once

#include <string>
#include <vector>

#include "platform/DesktopFiles.h"

namespace zentavo::test {

class FakeDesktopFiles final : public IDesktopFiles {
  public:
    bool HasViewerFor(const std::string& nativePath) override {
        asked.push_back(nativePath);
        return hasViewer;
    }
    bool Open(const std::string& nativePath) override {
        opened.push_back(nativePath);
        return opens;
    }

    bool hasViewer = true;
    bool opens = true;
    std::vector<std::string> asked;
    std::vector<std::string> opened;  // in the order asked for
};

}  // namespace zentavo::test
