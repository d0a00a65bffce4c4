// The terminal front end: progress, messages and questions of a rip on standard error and
// standard input.
#include "cli/TerminalFrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "platform/linux/NativeOutputFiles.h"
#include "rip/RipTexts.h"

namespace zentavo {

namespace {

namespace fs = std::filesystem;

// Free names are looked for this far; a folder holding all of them is not one to fill further.
constexpr int kFreeNameLimit = 9999;

// One button as the terminal offers it: word is printed in the prompt and is also what Parse
// matches against the typed line.
struct Choice {
    MessageAnswer answer;
    const char* word;
};

// The order counts twice: Show prints the words in it, and Parse takes the first match. With
// CancelTryContinue a lone "c" therefore means cancel, and continue has to be typed in full.
std::vector<Choice> ChoicesOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {{MessageAnswer::Ok, "ok"}};
        case MessageButtons::OkCancel:
            return {{MessageAnswer::Ok, "ok"}, {MessageAnswer::Cancel, "cancel"}};
        case MessageButtons::RetryCancel:
            return {{MessageAnswer::Retry, "retry"}, {MessageAnswer::Cancel, "cancel"}};
        case MessageButtons::YesNo:
            return {{MessageAnswer::Yes, "yes"}, {MessageAnswer::No, "no"}};
        case MessageButtons::YesNoCancel:
            return {{MessageAnswer::Yes, "yes"},
                    {MessageAnswer::No, "no"},
                    {MessageAnswer::Cancel, "cancel"}};
        case MessageButtons::CancelTryContinue:
            return {{MessageAnswer::Cancel, "cancel"},
                    {MessageAnswer::TryAgain, "try again"},
                    {MessageAnswer::Continue, "continue"}};
    }
    // Reached only by a value outside the enumerators; the switch has no default label, so a
    // compiler can warn when a new button set is not handled.
    return {{MessageAnswer::Ok, "ok"}};
}

// The word for an answer as this button set spells it; an answer that the set does not hold comes
// out as "ok".
const char* WordOf(MessageButtons buttons, MessageAnswer answer) {
    for (const Choice& c : ChoicesOf(buttons))
        if (c.answer == answer) return c.word;
    return "ok";
}

// The whole word or its first letter, in any case.
std::optional<MessageAnswer> Parse(MessageButtons buttons, std::string_view typed) {
    while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\r')) typed.remove_suffix(1);
    // A blank line is no answer here. Show handles it before calling, as the default; the replace
    // question in AskForPath takes it as a no.
    if (typed.empty()) return std::nullopt;
    for (const Choice& c : ChoicesOf(buttons)) {
        const std::string_view word = c.word;
        // For YesNo, "N" and "no" both give No, while "ye" matches neither way and gives nothing.
        if (EqualsNoCase(typed, word) ||
            (typed.size() == 1 && AsciiUpper(typed[0]) == AsciiUpper(word[0])))
            return c.answer;
    }
    return std::nullopt;
}

// Padded on the left to the four characters of "100%", so the clocks behind the bar keep their
// column: 5 gives "  5%". The size is tested first because the subtraction is unsigned and would
// wrap.
std::string Percent(int percent) {
    std::string text = std::to_string(percent) + "%";
    return std::string(text.size() < 4 ? 4 - text.size() : 0, ' ') + text;
}

}  // namespace

std::string FormatClock(double seconds) {
    // Rounded to whole seconds before the split, so 59.6 becomes 60 and shows as "1:00", never as
    // "0:60". Negative times count as zero.
    const long long total = std::llround(std::max(0.0, seconds));
    const long long hours = total / 3600, minutes = total % 3600 / 60, secs = total % 60;
    auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
    return std::to_string(minutes) + ":" + two(secs);
}

std::string ProgressBarLine(int percent, double elapsed, std::optional<double> left, int barWidth) {
    // The clamp keeps both repeat counts below from going negative, which the casts to size_t
    // would turn into huge lengths.
    const int shown = std::clamp(percent, 0, 100);
    // Rounds down: with a width of 30, 50 fills 15 cells and 99 fills 29, so the bar is full only
    // at 100.
    const int filled = shown * barWidth / 100;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(barWidth - filled), '-') + "] " + Percent(shown) +
           "  " + FormatClock(elapsed) + " elapsed  " + (left ? FormatClock(*left) : "-:--") +
           " left";
}

std::string ProgressLogLine(int percent, double elapsed, std::optional<double> left) {
    std::string line =
        texts::kRipping + std::to_string(percent) + "%  " + FormatClock(elapsed) + " elapsed";
    if (left) line += ", about " + FormatClock(*left) + " left";
    return line;
}

std::optional<std::string> FreeNameBeside(const std::string& suggestion,
                                          const std::string& extension, IOutputFiles& files) {
    for (int n = 1; n <= kFreeNameLimit; ++n) {
        // The number is always appended, so the bare suggestion is never tried. The extension is
        // added as it is and must bring its own dot.
        std::string candidate = suggestion + std::to_string(n);
        candidate += extension;
        if (!files.Exists(candidate)) return candidate;
    }
    return std::nullopt;
}

// Cancel wherever the set has it; YesNo has none, so its refusal is No.
MessageAnswer DefaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::RetryCancel:
        case MessageButtons::YesNoCancel:
        case MessageButtons::CancelTryContinue:
            break;
    }
    return MessageAnswer::Cancel;
}

CTerminalFrontEnd::CTerminalFrontEnd(std::istream& in, std::ostream& err,
                                     const DriveNamespace& drives, IOutputFiles& files,
                                     TerminalSettings settings)
    : in_(in), err_(err), drives_(drives), files_(files), settings_(std::move(settings)) {}

void CTerminalFrontEnd::RipStarted(const RipReport&) {
    // The first line is written at 10 percent or later, since 0 to 9 all fall into tenth 0.
    tenthsShown_ = 0;
}

void CTerminalFrontEnd::ProgressChanged(const RipReport& report) {
    ShowProgress(report);
}

// Resetting the count lets a following attempt write its tenths again; without it, nothing would
// appear until the new attempt passed the old one.
void CTerminalFrontEnd::ProgressCleared(const RipReport&) {
    EndProgressLine();
    tenthsShown_ = 0;
}

void CTerminalFrontEnd::AttemptRepeated(const RipReport& report) {
    Say(AttemptFailedText(report));
}

void CTerminalFrontEnd::RipEnded(const RipReport& report) {
    if (report.outcome == RipOutcome::None) return;
    Say(RipEndText(report));
}

void CTerminalFrontEnd::ShowProgress(const RipReport& report) {
    const int percent = report.percent;
    if (settings_.errorIsTerminal) {
        // The carriage return goes back to the first column and the escape sequence erases what a
        // longer previous line left behind. No newline follows, so lineOpen_ records that the
        // cursor still stands on the bar.
        err_ << '\r' << ProgressBarLine(percent, report.elapsedSeconds, report.secondsLeft)
             << "\x1b[K" << std::flush;
        lineOpen_ = true;
        return;
    }
    const int tenth = std::clamp(percent, 0, 100) / 10;
    // Only a higher tenth is written: after 30, a report of 39 is silent and 40 writes a line. A
    // jump from 9 to 34 writes a single line, and a falling percentage none.
    if (tenth <= tenthsShown_) return;
    tenthsShown_ = tenth;
    err_ << ProgressLogLine(percent, report.elapsedSeconds, report.secondsLeft) << '\n'
         << std::flush;
}

void CTerminalFrontEnd::EndProgressLine() {
    // Does nothing when no bar is open, so it can be called before any output.
    if (!lineOpen_) return;
    err_ << '\n';
    lineOpen_ = false;
}

void CTerminalFrontEnd::Say(const std::string& line) {
    EndProgressLine();
    err_ << line << '\n' << std::flush;
}

std::string CTerminalFrontEnd::Native(const std::string& letterPath) const {
    return ResolveOutputPath(drives_, letterPath).value_or(letterPath);
}

MessageAnswer CTerminalFrontEnd::Show(const std::string& text, const std::string& caption,
                                      MessageButtons buttons, MessageIcon) {
    Say(caption + ": " + text);
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    const MessageAnswer fallback = DefaultAnswer(buttons);
    if (!settings_.inputIsTerminal) {
        Say(std::string("  -> ") + WordOf(buttons, fallback) +
            " (nobody to ask: standard input is not a terminal)");
        return fallback;
    }
    std::string prompt = "  ";
    for (const Choice& c : ChoicesOf(buttons)) prompt += std::string(c.word) + "/";
    // Turns the slash after the last word into a space, giving "  yes/no [no]? " for YesNo.
    prompt.back() = ' ';
    prompt += std::string("[") + WordOf(buttons, fallback) + "]? ";
    // Repeats the prompt until a line is understood; a missing line and a blank one both leave
    // with the default.
    for (;;) {
        const std::optional<std::string> line = ReadLine(prompt);
        if (!line) {
            Say(std::string("  -> ") + WordOf(buttons, fallback));
            return fallback;
        }
        // Has to come before Parse, which gives nothing for a blank line and would make the loop
        // ask again.
        if (line->find_first_not_of(" \r") == std::string::npos) return fallback;
        if (const std::optional<MessageAnswer> answer = Parse(buttons, *line)) return *answer;
    }
}

MessageAnswer CTerminalFrontEnd::Ask(RipQuestion question, const std::string& text,
                                     const std::string& caption, MessageButtons buttons,
                                     MessageIcon icon) {
    if (question != RipQuestion::Overwrite || settings_.overwrite == OverwriteAnswer::Ask)
        return Show(text, caption, buttons, icon);
    Say(caption + ": " + text);
    // Chosen without looking at buttons, so the overwrite question is expected to offer yes and
    // no.
    const MessageAnswer given =
        settings_.overwrite == OverwriteAnswer::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    Say(std::string("  -> ") + WordOf(buttons, given) + " (--answer-overwrite)");
    return given;
}

// Does not close an open progress bar itself: callers go through Say or EndProgressLine first, or
// the prompt would land on the bar.
std::optional<std::string> CTerminalFrontEnd::ReadLine(const std::string& prompt) {
    if (Interrupted()) return std::nullopt;
    err_ << prompt << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        // End of input, or Ctrl-C while waiting: later questions may still be read.
        in_.clear();
        // No Enter was typed, so the cursor still stands behind the prompt.
        err_ << '\n';
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> CTerminalFrontEnd::GetSaveFileName(const SaveFileRequest& request) {
    EndProgressLine();
    // Looked up before anyone is asked, because it serves both as the suggestion in the prompt and
    // as the answer without a terminal.
    std::optional<std::string> freeName =
        FreeNameBeside(request.initialFileName, request.defaultExtension, files_);
    if (settings_.inputIsTerminal) return AskForPath(request, freeName);
    if (!freeName) {
        Say("No free file name beside " + Native(request.initialFileName));
        return std::nullopt;
    }
    Say("Saving as " + Native(*freeName) + " (nobody to ask: standard input is not a terminal)");
    return freeName;
}

std::optional<std::string> CTerminalFrontEnd::AskForPath(
    const SaveFileRequest& request, const std::optional<std::string>& freeName) {
    const std::string prompt = "Save as [" + (freeName ? Native(*freeName) : "") + "]: ";
    for (;;) {
        const std::optional<std::string> line = ReadLine(prompt);
        // Tested before the next line because both cases arrive without a line: an interrupt
        // cancels the dialog, while the end of input accepts the suggestion.
        if (!line && Interrupted()) return std::nullopt;
        if (!line || line->empty()) return freeName;
        std::error_code error;
        // A relative path counts from the working directory, and "." and ".." are folded away by
        // text alone.
        fs::path typed = fs::absolute(fs::path(*line), error).lexically_normal();
        // A path ending in a slash has an empty file name and is refused.
        if (error || typed.filename().empty()) {
            Say("That is not a file name.");
            continue;
        }
        // Added before the checks below, so that they see the final name: with ".mp4" as default,
        // "movie" is tested as "movie.mp4", while "movie.avi" stays.
        if (typed.extension().empty()) typed += request.defaultExtension;
        if (request.pathMustExist && !fs::is_directory(typed.parent_path(), error)) {
            Say("There is no folder " + typed.parent_path().string() + ".");
            continue;
        }
        // The user types native paths, but files_ and the caller work with letter paths.
        const std::string letterPath = drives_.ToLetter(typed.string());
        if (request.promptBeforeReplace && files_.Exists(letterPath)) {
            const std::optional<std::string> replace =
                ReadLine(typed.string() + " already exists. Replace it? yes/no [no]? ");
            // Anything but a yes returns to the file name prompt. After an interrupt, the next
            // ReadLine gives nothing at once and the dialog ends as cancelled.
            if (!replace || Parse(MessageButtons::YesNo, *replace) != MessageAnswer::Yes) continue;
        }
        return letterPath;
    }
}

bool CTerminalFrontEnd::Execute(const std::string& verb, const std::string& path) {
    // The verb is compared exactly; any other is refused without a message.
    if (verb != "open") return false;
    Say("Output folder: " + Native(path));
    return true;
}

}  // namespace zentavo
