// zentavo-rip's wiring: the same planner, engine, stored settings and after-rip actions as
// Ripper's window, with the terminal front end where the window has its movie and boxes.
#include "cli/HeadlessRip.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "app/RipperSetup.h"
#include "base/Text.h"
#include "catalogue/MemoryCatalogue.h"
#include "cli/TerminalFrontEnd.h"
#include "platform/linux/CdromDriveControl.h"
#include "platform/linux/ErrnoLastError.h"
#include "platform/linux/NativeFileSystem.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/linux/ThreadSleeper.h"
#include "platform/qt/LogindPower.h"
#include "platform/qt/QtTimers.h"
#include "platform/qt/QtVolumes.h"
#include "platform/qt/UDisksEject.h"
#include "rip/RipPlanner.h"
#include "rip/RipTexts.h"
#include "rip/vlc/VLCControl.h"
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

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct CHeadlessRip::Parts {
    Parts(const RipOptions& given, const HeadlessServices& s) : options(given), services(s) {}

    RipOptions options;
    HeadlessServices services;
    std::string setupError;  // a command line that names what is not there
    char driveLetter = 0;
    std::unique_ptr<DriveNamespace> drives;
    std::unique_ptr<NativeFileSystem> files;
    std::unique_ptr<NativeOutputFiles> outputFiles;
    std::unique_ptr<CTerminalFrontEnd> terminal;
    std::unique_ptr<MemoryCatalogue> shown;
    CEncodingProfile profile;
    NoPreviewWindow preview;
    std::unique_ptr<CVLCControl> ownEngine;
    std::unique_ptr<IDriveControl> ownDriveControl;
    std::unique_ptr<IPower> ownPower;
    std::unique_ptr<ITimers> ownTimers;
    ThreadSleeper ownSleeper;
    ErrnoLastError lastError;
    std::unique_ptr<CRipPlanner> planner;
    QEventLoop* loop = nullptr;
    bool interrupted = false;

    void Say(const std::string& line) { terminal->Say(services.appName + ": " + line); }
};

CHeadlessRip::CHeadlessRip(const RipOptions& options, const HeadlessServices& services)
    : parts_(std::make_unique<Parts>(options, services)) {
    Parts& p = *parts_;
    p.driveLetter = options.drive;

    std::vector<VirtualDrive> extraDrives;
    if (!options.folder.empty()) {
        // A folder plays a virtual drive's root, as ZENTAVO_DRIVES makes one; its VIDEO_TS
        // folder itself stands for the folder above it.
        fs::path root = Absolute(options.folder);
        if (EqualsNoCase(root.filename().string(), "VIDEO_TS")) root = root.parent_path();
        std::error_code error;
        if (!fs::is_directory(root, error))
            p.setupError = options.folder + ": there is no such folder";
        extraDrives.push_back({kFolderDriveLetter, root.string()});
        p.driveLetter = kFolderDriveLetter;
    }
    p.drives = services.drives ? services.drives(extraDrives) : MachineDriveNamespace(extraDrives);
    p.files = std::make_unique<NativeFileSystem>(*p.drives);
    p.outputFiles = std::make_unique<NativeOutputFiles>(*p.drives);

    TerminalSettings terminal;
    terminal.inputIsTerminal = services.inputIsTerminal;
    terminal.errorIsTerminal = services.errorIsTerminal;
    terminal.overwrite = options.overwrite;
    terminal.clock = services.clock ? services.clock : SteadySeconds;
    terminal.interrupted = services.interrupted;
    p.terminal = std::make_unique<CTerminalFrontEnd>(*services.in, *services.err, *p.drives,
                                                     *p.outputFiles, terminal);
    p.shown = std::make_unique<MemoryCatalogue>(*p.files, *p.drives, *p.terminal, services.appName);

    // Every job reads the letters this run was started with, the --folder drive among them.
    auto drivesNow = [this] { return std::make_unique<DriveNamespace>(*parts_->drives); };
    if (!services.engine) p.ownEngine = std::make_unique<CVLCControl>(drivesNow);
    if (!services.driveControl)
        p.ownDriveControl =
            std::make_unique<CdromDriveControl>(drivesNow, std::make_unique<UDisksEject>());
    if (!services.power) p.ownPower = std::make_unique<LogindPower>();
    if (!services.timers)
        p.ownTimers = std::make_unique<QtTimers>([this](std::uint32_t id) { OnTimer(id); });
    p.planner = std::make_unique<CRipPlanner>(
        p.shown->catalogue, p.profile,
        RipServices{*p.terminal, *p.terminal, *p.terminal, *p.outputFiles, *p.drives,
                    services.timers ? *services.timers : *p.ownTimers, p.preview,
                    services.engine ? *services.engine : *p.ownEngine,
                    services.driveControl ? *services.driveControl : *p.ownDriveControl,
                    *p.terminal, services.power ? *services.power : *p.ownPower,
                    services.sleeper ? *services.sleeper : p.ownSleeper, p.lastError},
        services.appName);

    // A container chosen here behaves as one chosen in the settings window: the codec indexes
    // start again at its lists' first entries, the most useful pair codecs.ini offers.
    RunSettings settings(*services.settings);
    if (options.container) {
        settings.Override(keys::VideoMethod, std::to_string(*options.container));
        settings.Override(keys::VideoCodec, "0");
        settings.Override(keys::AudioCodec, "0");
    }
    LoadStartupProfile(p.profile, settings, *p.files, *p.drives, services.moduleFolder);

    RipState& rip = p.planner->State();
    if (options.output.empty()) {
        StartWithDefaultOutputFolder(rip, *p.outputFiles);
    } else {
        const fs::path folder = Absolute(options.output);
        std::error_code error;
        fs::create_directories(folder, error);  // a folder that cannot be made fails the rip
        rip.outputFolder = p.drives->ToLetter(folder.string());
    }
    p.terminal->SetVariable(vars::kPreview, "false");
}

CHeadlessRip::~CHeadlessRip() {
    if (parts_->planner) parts_->planner->ShutdownActivity();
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
    if (p.interrupted) {
        p.Say("interrupted: the rip was stopped");
        return kExitInterrupted;
    }
    switch (p.planner->LastOutcome()) {
        case RipOutcome::Converted:
            *p.services.out << p.terminal->Native(p.planner->State().currentJobTarget) << '\n'
                            << std::flush;
            return kExitConverted;
        case RipOutcome::None:
            p.Say("no DVD-Video disc was found");
            return kExitNoDisc;
        case RipOutcome::Stopped:
            p.Say("the rip was stopped");
            return kExitFailed;
        case RipOutcome::GivenUp:
            break;
    }
    p.Say("the rip was given up: nothing was converted");
    return kExitFailed;
}

int CHeadlessRip::Run() {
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
    return *parts_->drives;
}

}  // namespace zentavo
