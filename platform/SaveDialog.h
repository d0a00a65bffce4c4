// The save-file dialog through which the user picks another name for a rip's output file.
#pragma once

#include <optional>
#include <string>

namespace zentavo {

struct SaveFileRequest {
    std::string initialFileName;   // letter path shown as the suggestion
    std::string defaultExtension;  // with its dot (".mpg"); appended when the user types none
    // Pairs of label and patterns, every part followed by a bar, the list ending in "||".
    std::string filter;
    bool promptBeforeReplace = true;  // ask before an existing file is chosen
    bool pathMustExist = true;        // refuse a folder that does not exist
};

class ISaveDialog {
  public:
    virtual ~ISaveDialog() = default;
    // Modal; the chosen full letter path, or nothing when the user cancelled.
    virtual std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) = 0;
};

}  // namespace zentavo
