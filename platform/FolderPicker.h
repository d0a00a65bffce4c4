// The platform's folder picker, through which the user names a drive or disc image to load or the
// folder that receives the converted files.
#pragma once

#include <optional>
#include <string>

namespace zentavo {

class IFolderPicker {
  public:
    virtual ~IFolderPicker() = default;
    // Modal, with title as its text; the chosen folder as a letter path ("E:\Movies"), or
    // nothing when the user cancelled or chose something that is not a folder of the file
    // system.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
    // The same for a disc to load, which may also be a disc image: the chosen folder or file.
    virtual std::optional<std::string> BrowseForDisc(const std::string& title) {
        return BrowseForFolder(title);
    }
};

}  // namespace zentavo
