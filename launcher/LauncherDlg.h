// Kelmora's front window: the front page movie "mainWin.swf" over the whole window, from which
// the user starts Ripper or Burner; its buttons stay disabled while the started program runs.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "platform/MessageBox.h"

class QDialog;
class QEventLoop;
class QMenu;

namespace zentavo {

class CShockwaveFlash;
class FrontWindowLink;
class WindowDrag;

inline constexpr const char* kLauncherProductName = "Kelmora";
inline constexpr const char* kStartFailedText = "CreateProcess failed. ";
inline constexpr const char* kDisableMainBtn = "_root.disableMainBtn";
// "1" while no burning program lies beside the launcher, "0" once one does.
inline constexpr const char* kBurnMissing = "_root.burnMissing";

// What the front window takes from outside. A message box left null is a Qt one owned by the
// window; tests give a fake.
struct LauncherDlgServices {
    std::string moduleFolder;  // native, ends in '/': the movie and both programs lie here
    std::string appName;       // caption of the start failure: the executable's name
    IMessageBox* messageBox = nullptr;
};

class CLauncherDlg final : public QWidget {
  public:
    explicit CLauncherDlg(const LauncherDlgServices& services);
    ~CLauncherDlg() override;

    // Shows the window and runs until it closes.
    void DoModal();

    // The movie's command event; commands are compared without regard to case, the first
    // match wins, args is never used.
    void OnFSCommand(const std::string& command, const std::string& args);
    // Starts the program of that name from the module folder on a worker thread of its own.
    void LaunchChild(const std::string& programName);
    // Tells the movie whether the burning program lies beside the launcher (kBurnMissing).
    void ShowBurnerPresence();

    // What the worker has the window do, on the window's thread.
    void SetDisableMainBtn(const std::string& value);
    void ShowStartFailure();

    // The window menu of Alt+Space; its "&About Kelmora..." opens the About box.
    std::unique_ptr<QMenu> MakeWindowMenu();

    // For tests and tools.
    CShockwaveFlash& Movie() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnInitDialog();
    void ShowWindowMenu(const QPoint& at);

    LauncherDlgServices services_;
    std::unique_ptr<IMessageBox> ownBox_;
    std::unique_ptr<CShockwaveFlash> movie_;
    WindowDrag* drag_ = nullptr;
    // The workers' way back here, and the object their calls are queued on.
    std::unique_ptr<QObject> workerReceiver_;
    std::shared_ptr<FrontWindowLink> link_;
    QEventLoop* modalLoop_ = nullptr;
    bool closing_ = false;
};

// The About box of the window menu: "About Kelmora", "Kelmora Version 1.0", the rights notice.
std::unique_ptr<QDialog> MakeLauncherAboutBox(QWidget* owner);

}  // namespace zentavo
