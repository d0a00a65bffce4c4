// The rip's own texts, exactly as the program has always shown them, and the main movie's
// variables it writes.
#pragma once

namespace zentavo {

namespace texts {
inline constexpr const char* kDvdNotFound = "DVD not found !. or There is no Video DVD present.";
inline constexpr const char* kAlreadyExist = "File Name:%s \nAlready Exist, overwrite [Yes/No]?";
inline constexpr const char* kAlreadyExistCaption = "File Already Exist";
inline constexpr const char* kSaveFilter =
    "Movie File (*.mpg;*.mpeg;*.mpe)|*.mpg|Windows Media File (*.asf;*.wmv)|*.asf; "
    "*.wmv|Windows Video File (*.avi)|*.avi|Quick Time File (*.mov)|*.mov|Ogg File "
    "(*.ogg)|*.ogg|Ipod Supprted File (*.mp4)|*.mp4|All Files (*.*)|*.*||";
inline constexpr const char* kErrorOccur = "Error Occur %d";
inline constexpr const char* kErrorInRippingFile = "Error Occur in Ripping File:%s %d";
inline constexpr const char* kErrorWhileProgress = "Error Occur while Ripping progress: %d";
inline constexpr const char* kRetryQuestion = "Error in Ripping. \n\tYes:Try Again No:Finish.?";
inline constexpr const char* kRetryCaption = "Error Ripping";
inline constexpr const char* kRipping = "Ripping...";
inline constexpr const char* kCompleted = "Ripping Completed";
// How a rip that did not convert ends.
inline constexpr const char* kStoppedAt = "Ripping Stopped";
inline constexpr const char* kFailed = "Ripping Failed";
inline constexpr const char* kCancelled = "Ripping Cancelled";
inline constexpr const char* kOpenProcessToken = "OpenProcessToken";
inline constexpr const char* kAdjustTokenPrivileges = "AdjustTokenPrivileges";
}  // namespace texts

namespace vars {
inline constexpr const char* kProgressBar = "_root.Progress_mc._xscale";
inline constexpr const char* kProgressText = "_root.progresstxt";
inline constexpr const char* kStopButton = "_root.stopBtn";
inline constexpr const char* kPreview = "_root.preiview";
// Beside the progress line, for a movie that shows more of the rip than its text: whole
// seconds since Start, seconds left ("" while unknown), and how the rip ended ("" while it
// runs: "converted", "stopped", "given up" or "cancelled").
inline constexpr const char* kElapsedTime = "_root.elapsedTime";
inline constexpr const char* kTimeLeft = "_root.timeLeft";
inline constexpr const char* kRipOutcome = "_root.ripOutcome";
// What a converted rip wrote: the file's name, its size in bytes and the seconds it holds.
inline constexpr const char* kOutputName = "_root.outputName";
inline constexpr const char* kOutputSize = "_root.outputSize";
inline constexpr const char* kOutputLength = "_root.outputLength";
}  // namespace vars

}  // namespace zentavo
