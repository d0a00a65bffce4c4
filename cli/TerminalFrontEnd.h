// The rip's face on a terminal: the rip's progress becomes a progress bar (or a line per tenth
// when standard error is not a terminal), message boxes become lines on standard error, and
// the questions are answered by the command line, by the person at the terminal, or, when
// nobody can be asked, by a default that always lets the rip end.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/RipOptions.h"
#include "platform/DriveNamespace.h"
#include "platform/MessageBox.h"
#include "platform/OutputFiles.h"
#include "platform/SaveDialog.h"
#include "platform/Shell.h"
#include "rip/RipReport.h"

namespace zentavo {

// "1:05", "12:00", "1:02:03": minutes and seconds, hours only when there are any.
std::string FormatClock(double seconds);
// The line redrawn on a terminal: "[#####-----]  50%  1:05 elapsed  1:05 left".
std::string ProgressBarLine(int percent, double elapsed, std::optional<double> left,
                            int barWidth = 30);
// The line written for each tenth where nothing is redrawn: "Ripping...50%  1:05 elapsed, about
// 1:05 left".
std::string ProgressLogLine(int percent, double elapsed, std::optional<double> left);
// The first of suggestion + "1" + extension, suggestion + "2" + extension, ... that does not
// exist; nothing when every number up to a bound is taken.
std::optional<std::string> FreeNameBeside(const std::string& suggestion,
                                          const std::string& extension, IOutputFiles& files);

// The answer a question takes when nobody can be asked; every such answer lets the rip end:
// no retry of a missing disc, no overwrite of an existing file, Finish after failed attempts.
MessageAnswer DefaultAnswer(MessageButtons buttons);

struct TerminalSettings {
    bool inputIsTerminal = false;  // questions are asked on standard input
    bool errorIsTerminal = false;  // the progress bar is redrawn in place
    OverwriteAnswer overwrite = OverwriteAnswer::Ask;
    // True once the user pressed Ctrl-C: nothing more is asked, every question takes its
    // default and the save dialog is cancelled.
    std::function<bool()> interrupted;
};

class CTerminalFrontEnd final : public IRipObserver,
                                public IRipQuestions,
                                public IMessageBox,
                                public ISaveDialog,
                                public IShell {
  public:
    // Letter paths are shown and read in their native form through drives; files tells which
    // names are taken.
    CTerminalFrontEnd(std::istream& in, std::ostream& err, const DriveNamespace& drives,
                      IOutputFiles& files, TerminalSettings settings);

    void RipStarted(const RipReport& report) override;
    void ProgressChanged(const RipReport& report) override;
    void ProgressCleared(const RipReport& report) override;
    void AttemptRepeated(const RipReport& report) override;
    void RipEnded(const RipReport& report) override;

    // The overwrite question takes --answer-overwrite's answer; the rest are asked as boxes.
    MessageAnswer Ask(RipQuestion question, const std::string& text, const std::string& caption,
                      MessageButtons buttons, MessageIcon icon) override;

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override;
    std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override;
    // "open" on a folder: the terminal can only say where it is.
    bool Execute(const std::string& verb, const std::string& path) override;

    // Writes a line of the program's own, after the progress bar if one is drawn.
    void Say(const std::string& line);
    // The native form of a letter path (the letter path itself when it maps nowhere).
    std::string Native(const std::string& letterPath) const;

  private:
    bool Interrupted() const { return settings_.interrupted && settings_.interrupted(); }
    void ShowProgress(const RipReport& report);
    void EndProgressLine();
    // One line from standard input; nothing at its end or when the read was interrupted.
    std::optional<std::string> ReadLine(const std::string& prompt);
    std::optional<std::string> AskForPath(const SaveFileRequest& request,
                                          const std::optional<std::string>& freeName);

    std::istream& in_;
    std::ostream& err_;
    const DriveNamespace& drives_;
    IOutputFiles& files_;
    TerminalSettings settings_;
    int tenthsShown_ = 0;    // tenths written as lines during this attempt
    bool lineOpen_ = false;  // a progress bar is drawn and waits for its redraw
};

}  // namespace zentavo
