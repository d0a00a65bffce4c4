// zentavo-rip's wiring: the same planner, engine, stored settings and after-rip actions as
// Ripper's window, with the terminal front end where the window has its movie and boxes.
#include "cli/HeadlessRip.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <filesystem>
#include <map>
#include <ostream>

#include "app/RipperSetup.h"
#include "base/Format.h"
#include "base/Text.h"
#include "cli/TerminalFrontEnd.h"
#include "disc/DvdDisc.h"
#include "rip/RipDesktop.h"
#include "rip/RipPlanner.h"
#include "settings/PersistedOptions.h"

namespace zentavo {

namespace {

namespace fs = std::filesystem;

// The stored settings with the command line's choices laid over them for this run only:
// whatever reads them sees the choices, and nothing is written back.
class RunSettings final : public ISettingsStore {
  public:
    explicit RunSettings(ISettingsStore& stored) : stored_(stored) {}
    std::string ReadText(const std::string& key, const std::string& defaultValue) override {
        const auto it = overrides_.find(key);
        return it != overrides_.end() ? it->second : stored_.ReadText(key, defaultValue);
    }
    void WriteText(const std::string&, const std::string&) override {}
    void Override(std::string_view key, std::string value) {
        overrides_[std::string(key)] = std::move(value);
    }

  private:
    ISettingsStore& stored_;
    std::map<std::string, std::string> overrides_;
};

// An absolute, normal native path without a trailing separator.
fs::path Absolute(const std::string& native) {
    std::error_code error;
    fs::path path = fs::absolute(fs::path(native), error).lexically_normal();
    if (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
    return path;
}

// The disc root a --folder names: its VIDEO_TS folder itself stands for the folder above it.
fs::path FolderRoot(const std::string& folder) {
    fs::path root = Absolute(folder);
    if (EqualsNoCase(root.filename().string(), "VIDEO_TS")) root = root.parent_path();
    return root;
}

}  // namespace

std::string CatalogueTable(const std::vector<std::unique_ptr<CTitleSet>>& titleSets) {
    std::string table = "Title  Tree place              Length    Chapters  Angles  Audio\n";
    const std::vector<TitlePlace> titles = TitlesInOrder(titleSets);
    const std::optional<AnglePlace> main = MainFeature(titleSets);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const TitlePlace& title = titles[i];
        const CChainEntry& entry = *title.titleSet->video.chainEntries[title.chainIndex];
        const CAngle* first = entry.angles.empty() ? nullptr : entry.angles.front().get();
        const std::string place =
            Format("Title %d, Chain %d", static_cast<int>(title.titleSet->number),
                   static_cast<int>(entry.number));
        std::string audio;
        for (const AudioStream& stream : title.titleSet->audioStreams) {
            if (!audio.empty()) audio += ", ";
            audio += std::to_string(stream.number) + " " +
                     (stream.language.empty() ? std::string("--") : stream.language);
        }
        const bool isMain =
            main && main->titleSet == title.titleSet && main->chainIndex == title.chainIndex;
        table += Format("%5d  %-22s  %-8s  %8d  %6d  %s%s\n", static_cast<int>(i + 1),
                        place.c_str(), ClockText(first ? first->totalDuration : 0.0).c_str(),
                        static_cast<int>(first ? first->chapters.size() : 0),
                        static_cast<int>(entry.angles.size()),
                        audio.empty() ? "none" : audio.c_str(), isMain ? "  (main feature)" : "");
    }
    return table;
}

std::vector<VirtualDrive> RunDrives(const RipOptions& options) {
    // A folder plays a virtual drive's root, as ZENTAVO_DRIVES makes one.
    if (options.folder.empty()) return {};
    return {{kFolderDriveLetter, FolderRoot(options.folder).string()}};
}

namespace {

// The terminal as the rip's observer, and the end of the rip the end of the run: a rip whose
// engine tells its end finishes between two ticks of the progress timer.
class RipEndWatch final : public IRipObserver {
  public:
    RipEndWatch(IRipObserver& shown, QEventLoop*& loop) : shown_(shown), loop_(loop) {}
    void RipStarted(const RipReport& report) override { shown_.RipStarted(report); }
    void ProgressChanged(const RipReport& report) override { shown_.ProgressChanged(report); }
    void ProgressCleared(const RipReport& report) override { shown_.ProgressCleared(report); }
    void AttemptRepeated(const RipReport& report) override { shown_.AttemptRepeated(report); }
    void RipEnded(const RipReport& report) override {
        shown_.RipEnded(report);
        // Leaves the loop once the planner's handler, the after-rip actions among it, is done.
        if (loop_) loop_->quit();
    }

  private:
    IRipObserver& shown_;
    QEventLoop*& loop_;
};

}  // namespace

struct CHeadlessRip::Parts {
    Parts(const RipOptions& given, const HeadlessServices& s)
        : options(given), services(s), machine(services.machine) {}

    RipOptions options;
    HeadlessServices services;
    const MachineServices& machine;
    std::string setupError;  // a command line that names what is not there
    char driveLetter = 0;
    std::unique_ptr<CTerminalFrontEnd> terminal;
    // The computer stays awake while the rip runs; the terminal shows its end itself.
    std::unique_ptr<CRipDesktop> desktop;
    std::unique_ptr<CDvdDisc> disc;
    CEncodingProfile profile;
    NoPreviewWindow preview;
    std::unique_ptr<CRipPlanner> planner;
    QEventLoop* loop = nullptr;
    std::unique_ptr<RipEndWatch> watch;
    bool interrupted = false;

    void Say(const std::string& line) { terminal->Say(services.appName + ": " + line); }

    // The command line's part of the disc, else the stored choice: the whole disc, or the
    // title the tree selects at load with all its chapters.
    PartFound ChosenPart() {
        const PartRequest& request = options.part;
        if (request.Empty() && profile.options.startConverts != StartConverts::ChosenTitle)
            return {};
        PartFound found = FindPart(disc->TitleSets(), request);
        if (!found.error.empty()) partError = found.error;
        return found;
    }
    std::string partError;  // the disc has no part such as the command line names
};

CHeadlessRip::CHeadlessRip(const RipOptions& options, const HeadlessServices& services)
    : parts_(std::make_unique<Parts>(options, services)) {
    Parts& p = *parts_;
    const MachineServices& m = p.machine;
    p.driveLetter = options.drive;
    if (!options.folder.empty()) {
        std::error_code error;
        // A disc image is a folder too; a file that is none loads as a folder without a disc.
        const fs::path root = FolderRoot(options.folder);
        if (!fs::is_directory(root, error) && !fs::is_regular_file(root, error))
            p.setupError = options.folder + ": there is no such folder";
        p.driveLetter = kFolderDriveLetter;
    }

    TerminalSettings terminal;
    terminal.inputIsTerminal = services.inputIsTerminal;
    terminal.errorIsTerminal = services.errorIsTerminal;
    terminal.overwrite = options.overwrite;
    terminal.interrupted = services.interrupted;
    p.terminal = std::make_unique<CTerminalFrontEnd>(*services.in, *services.err, *m.drives,
                                                     *m.outputFiles, terminal);
    p.desktop = std::make_unique<CRipDesktop>(*p.terminal, *m.sleepInhibitor, nullptr, nullptr);
    p.disc = std::make_unique<CDvdDisc>(*m.files, *m.drives);
    p.watch = std::make_unique<RipEndWatch>(*p.desktop, p.loop);

    if (m.setTimerHandler) m.setTimerHandler([this](std::uint32_t id) { OnTimer(id); });
    // Every job reads the letters this run was started with, the --folder drive among them.
    p.planner = std::make_unique<CRipPlanner>(
        *p.disc, [this](const std::string& folder) { parts_->disc->LoadFolder(folder); }, p.profile,
        RipServices{*p.watch, *p.terminal, *p.terminal, *p.terminal, *m.outputFiles, *m.drives,
                    *m.timers, p.preview, *m.engine, *m.driveControl, *p.terminal, *m.power,
                    *m.sleeper, *m.lastError, *m.clock},
        services.appName);

    p.planner->SetPartChoice([this] { return parts_->ChosenPart(); });

    // A container chosen here behaves as one chosen in the settings window: the codec indexes
    // start again at its lists' first entries, the most useful pair codecs.ini offers.
    RunSettings settings(*services.settings);
    if (options.container) {
        settings.Override(keys::VideoMethod, std::to_string(*options.container));
        settings.Override(keys::VideoCodec, "0");
        settings.Override(keys::AudioCodec, "0");
    }
    // "--answer-overwrite no" is this run's word on the user's files: the stored "replace
    // without asking" must not skip the question it answers.
    if (options.overwrite == OverwriteAnswer::No)
        settings.Override(keys::DonotAskWhenOverwriteExistingFiles, "0");
    LoadStartupProfile(p.profile, settings, *m.files, *m.drives, services.moduleFolder);

    RipState& rip = p.planner->State();
    if (options.output.empty()) {
        StartWithDefaultOutputFolder(rip, *m.outputFiles);
    } else {
        const fs::path folder = Absolute(options.output);
        std::error_code error;
        fs::create_directories(folder, error);  // a folder that cannot be made fails the rip
        rip.outputFolder = m.drives->ToLetter(folder.string());
    }
}

CHeadlessRip::~CHeadlessRip() {
    if (parts_->planner) parts_->planner->ShutdownActivity();
    if (parts_->machine.setTimerHandler) parts_->machine.setTimerHandler(nullptr);
}

bool CHeadlessRip::Start() {
    Parts& p = *parts_;
    if (!p.setupError.empty()) return false;
    p.planner->StartRip(p.driveLetter);
    return Running();
}

bool CHeadlessRip::Running() const {
    return parts_->planner->State().ripActive;
}

void CHeadlessRip::OnTimer(std::uint32_t timerId) {
    parts_->planner->OnTimer(timerId);
    if (!Running() && parts_->loop) parts_->loop->quit();
}

void CHeadlessRip::Interrupt() {
    Parts& p = *parts_;
    p.interrupted = true;
    if (Running()) p.planner->StopRip();
    if (p.loop) p.loop->quit();
}

int CHeadlessRip::Finish() {
    Parts& p = *parts_;
    if (!p.setupError.empty()) {
        p.Say(p.setupError);
        return kExitUsage;
    }
    // The planner has shown the reason.
    if (!p.partError.empty()) return kExitUsage;
    const RipReport& report = p.planner->Report();
    if (!report.keptFile.empty())
        p.Say("the incomplete file is kept as " + p.terminal->Native(report.keptFile));
    if (p.interrupted) {
        p.Say("interrupted: the rip was stopped");
        return kExitInterrupted;
    }
    switch (p.planner->LastOutcome()) {
        case RipOutcome::Converted:
            *p.services.out << p.terminal->Native(p.planner->State().currentJobTarget) << '\n'
                            << std::flush;
            // A reader that went away (a closed pipe) does not undo the rip.
            if (!*p.services.out) p.Say("standard output is closed: the path was not written");
            return kExitConverted;
        case RipOutcome::None:
            p.Say("no DVD-Video disc was found");
            return kExitNoDisc;
        case RipOutcome::Stopped:
            p.Say("the rip was stopped");
            return kExitFailed;
        case RipOutcome::Cancelled:
            p.Say("the save dialog was cancelled: nothing was written");
            return kExitFailed;
        case RipOutcome::GivenUp:
            break;
    }
    p.Say(report.keptFile.empty() ? "the rip was given up: nothing was converted"
                                  : "the rip was given up: the disc was not converted to its end");
    return kExitFailed;
}

int CHeadlessRip::List() {
    Parts& p = *parts_;
    if (!p.setupError.empty()) {
        p.Say(p.setupError);
        return kExitUsage;
    }
    if (!p.disc->FindDisc(DiscPlace{p.driveLetter, ""})) {
        p.Say("no DVD-Video disc was found");
        return kExitNoDisc;
    }
    p.disc->LoadFolder(p.disc->GetDiscFolder());
    *p.services.out << CatalogueTable(p.disc->TitleSets()) << std::flush;
    return kExitConverted;
}

int CHeadlessRip::Run() {
    if (parts_->options.list) return List();
    if (Start()) {
        QEventLoop loop;
        parts_->loop = &loop;
        if (Running()) loop.exec();
        parts_->loop = nullptr;
    }
    // A Ctrl-C under a question that ended the rip is still waiting to be told.
    QCoreApplication::processEvents();
    return Finish();
}

CRipPlanner& CHeadlessRip::Planner() const {
    return *parts_->planner;
}

const DriveNamespace& CHeadlessRip::Drives() const {
    return *parts_->machine.drives;
}

}  // namespace zentavo
