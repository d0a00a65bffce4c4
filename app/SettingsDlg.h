// The settings window: a frameless modal window whose whole face is the settings movie. Built
// with the main window and kept as long as it; each opening loads the movie afresh and shows
// the stored choices.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace zentavo {

class CSettingsChoices;
class CShockwaveFlash;
class WindowDrag;
class QtTimers;
struct CEncodingProfile;

class CSettingsDlg final : public QDialog {
  public:
    // codecsIniPath: the letter path of codecs.ini, read through files.
    CSettingsDlg(QWidget* owner, std::string moduleFolder, ISettingsStore& store,
                 IFileSystem& files, std::string codecsIniPath);
    ~CSettingsDlg() override;

    // Shows the window and runs until it closes: true when it closed by OK.
    bool DoModal();

    // The movie's command event.
    void OnFSCommand(const std::string& command, const std::string& args);

    // Replaced only by an accepted OK.
    const CEncodingProfile& Profile() const;

    // For tests and tools.
    CShockwaveFlash& Movie() const;
    const CSettingsChoices& Choices() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::string moduleFolder_;
    std::unique_ptr<CShockwaveFlash> movie_;
    std::unique_ptr<QtTimers> timers_;
    std::unique_ptr<CSettingsChoices> choices_;
    WindowDrag* drag_ = nullptr;  // a child of the window
};

}  // namespace zentavo
