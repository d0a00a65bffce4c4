// Ripper's main window: the main movie over the whole window, the "Titles" tree and "Chapters"
// list laid over it, and the glue that hands the movie's commands, the timers and the device
// notices to the catalogue and the rip planner.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/MachineServices.h"
#include "platform/SettingsStore.h"

class QDialog;
class QEventLoop;
class QLabel;

namespace zentavo {

class CCatalogue;
class CPreviewWnd;
class CRipPlanner;
class CSettingsDlg;
class CShockwaveFlash;
class WindowDrag;
struct CEncodingProfile;
struct RipState;

inline constexpr const char* kAboutText =
    "Zentavo Version 1.0\nCopyright (C) 2026 the Zentavo developers.\n"
    "Free software under the GNU General Public License, version 3 or later, with no warranty.\n"
    "Turns a DVD-Video disc into one video file.";
inline constexpr const char* kExitQuestion =
    "A DVD Ripping Process running. Are you sure you want to terminate current process and "
    "exit? ";
inline constexpr const char* kExitCaption = "Exit Zentavo";
inline constexpr const char* kSelectDrive = "Select DVD Drive.";
inline constexpr const char* kSelectOutput = "Select a Destintion Folder.";
// The output folder as the movie shows it, beside "_root.outputDir" that holds its letter path.
inline constexpr const char* kOutputDirShown = "_root.outputDirShown";
// The status line's words on what Start converts, while no rip runs.
inline constexpr const char* kStartTextVariable = "_root.startText";

// What the main window takes from outside: the program's own files and name, the stored
// settings, and the machine's services, all given (tests give fakes in their places).
struct RipperDlgServices {
    std::string moduleFolder;  // native, ends in '/': the movies are read from here
    std::string appName;       // caption of the messages without a caption of their own
    std::function<void()> openHelp;
    ISettingsStore* settings = nullptr;  // required
    MachineServices machine;
    std::string mountTable = "/proc/self/mounts";
};

class CRipperDlg final : public QWidget {
  public:
    explicit CRipperDlg(const RipperDlgServices& services);
    ~CRipperDlg() override;

    // Shows the window and runs until it closes.
    void DoModal();

    // The movie's command event; the first match of the command table wins, without regard
    // to case. args is never used.
    void OnFSCommand(const std::string& command, const std::string& args);
    void OnTimer(std::uint32_t timerId);
    // Mount table notices.
    void OnDeviceArrival();
    void OnDeviceRemoval();
    // Reads the mount table and looks at the virtual drives' folders now, as their change
    // notices do (tests write a table of their own).
    void RereadMounts();
    // Notices are handled once their burst has settled; true while some wait.
    bool DeviceNoticesPending() const;

    void ConfirmExit();
    bool ShutdownActivity();

    // For tests and tools.
    CShockwaveFlash& Movie() const;
    CCatalogue& Catalogue() const;
    const RipState& Rip() const;
    CRipPlanner& Planner() const;
    CPreviewWnd& Preview() const;
    // Made when first asked for.
    CSettingsDlg& SettingsWindow();
    // The profile every job reads.
    const CEncodingProfile& Profile() const;
    QWidget* TreeWidget() const;
    QWidget* ListWidget() const;
    // The drive whose tray the Load command last closed.
    char DriveLetter() const { return driveLetter_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct Parts;
    void OnInitDialog();
    void LoadCommand();
    void BrowseCommand();
    void ShowOutputFolder();
    void SettingsCommand();
    void Drag();
    void ShowCatalogueViews(bool show);
    void ShowWindowMenu(const QPoint& at);
    void RefreshDrives();
    void ShowStartText();

    void HandleDeviceNotices();

    std::unique_ptr<Parts> parts_;
    bool arrivalPending_ = false;
    bool removalPending_ = false;
    char driveLetter_ = 0;
    std::uint32_t startupTimer_ = 0;
    bool shown_ = false;
    bool firstFrame_ = false;
    bool closing_ = false;
    WindowDrag* drag_ = nullptr;  // a child of the window
    QEventLoop* modalLoop_ = nullptr;
};

// The About box of the window menu; ShowAboutBox runs it modally.
std::unique_ptr<QDialog> MakeAboutBox(QWidget* owner);
void ShowAboutBox(QWidget* owner);

}  // namespace zentavo
