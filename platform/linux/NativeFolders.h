// The native folders as the letter-path resolver reads them, optionally kept while a scan is
// open.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/DriveNamespace.h"

namespace zentavo {

class NativeFolders final : public IFolderLister {
  public:
    std::shared_ptr<const FolderListing> List(const std::string& nativeFolder) override;

    // While a scan is open every listing (and every failure to list) is read once and kept:
    // a disc load looks at the same folder hundreds of times. Scans nest.
    void BeginScan() { ++scanDepth_; }
    void EndScan();

  private:
    int scanDepth_ = 0;
    std::map<std::string, std::shared_ptr<const FolderListing>> kept_;
};

}  // namespace zentavo
