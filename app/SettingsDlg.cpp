// The settings window's glue: the movie over the whole window, the push timer, and the movie's
// commands handed to the settings logic, whose outcome closes or moves the window.
#include "app/SettingsDlg.h"

#include <QKeyEvent>
#include <QQuickWidget>

#include "platform/qt/QtTimers.h"
#include "settings/SettingsChoices.h"
#include "ui/DialogUnits.h"
#include "ui/FixedWindow.h"
#include "ui/MovieHost.h"
#include "ui/WindowDrag.h"

namespace zentavo {

CSettingsDlg::CSettingsDlg(QWidget* owner, std::string moduleFolder, ISettingsStore& store,
                           IFileSystem& files, std::string codecsIniPath)
    : QDialog(owner, FixedFramelessFlags(Qt::Dialog)), moduleFolder_(std::move(moduleFolder)) {
    setModal(true);
    setWindowTitle(QStringLiteral("Settings"));
    const QRect area = DialogUnits(0, 0, 239, 256);
    FixWindowSize(*this, area.size());
    movie_ = std::make_unique<CShockwaveFlash>(this);
    movie_->Widget()->setGeometry(area);
    timers_ = std::make_unique<QtTimers>([this](std::uint32_t id) {
        const bool pushed = choices_->Pushed();
        choices_->OnTimer(id);
        if (!pushed && choices_->Pushed()) choices_->PushStartConverts();
    });
    choices_ = std::make_unique<CSettingsChoices>(*movie_, store, *timers_, files,
                                                  std::move(codecsIniPath));
    movie_->SetCommandHandler([this](const std::string& command, const std::string& args) {
        OnFSCommand(command, args);
    });
    // The menu key is left to the movie here; only the main window and the launcher keep it.
    InstallInputFilter(this, movie_->Widget(), false);
    drag_ = new WindowDrag(this);
}

CSettingsDlg::~CSettingsDlg() {
    // The logic lets go of the movie and the timers before they go.
    choices_.reset();
    timers_.reset();
    movie_.reset();
}

bool CSettingsDlg::DoModal() {
    if (QWidget* owner = parentWidget()) {
        move(owner->geometry().center() - rect().center());
    }
    movie_->SetMovie(moduleFolder_ + "settings.swf");
    choices_->Opened();
    return exec() == QDialog::Accepted;
}

void CSettingsDlg::OnFSCommand(const std::string& command, const std::string&) {
    switch (choices_->OnFSCommand(command)) {
        case SettingsOutcome::Accepted:
            accept();
            break;
        case SettingsOutcome::Cancelled:
            reject();
            break;
        case SettingsOutcome::Drag:
            drag_->Start();
            break;
        case SettingsOutcome::Stay:
            break;
    }
}

const CEncodingProfile& CSettingsDlg::Profile() const {
    return choices_->Profile();
}

CShockwaveFlash& CSettingsDlg::Movie() const {
    return *movie_;
}

const CSettingsChoices& CSettingsDlg::Choices() const {
    return *choices_;
}

void CSettingsDlg::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter never close the window, not even through the dialog's own defaults.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zentavo
