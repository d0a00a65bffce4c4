// The front window in the launcher's order: the movie named and its first variable set in the
// same step, so the movie starts with its buttons enabled; then the movie's five commands.
#include "launcher/LauncherDlg.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QQuickWidget>
#include <QShortcut>
#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "launcher/ChildRunner.h"
#include "platform/qt/QtDialogs.h"
#include "ui/AboutBox.h"
#include "ui/AppIcon.h"
#include "ui/DialogUnits.h"
#include "ui/FixedWindow.h"
#include "ui/MovieHost.h"
#include "ui/WindowDrag.h"

namespace zentavo {

namespace {

constexpr int kAboutCommand = 16;

bool AllowsQuit(const std::string& disableMainBtn) {
    return EqualsNoCase(disableMainBtn, "0") || EqualsNoCase(disableMainBtn, "false");
}

}  // namespace

CLauncherDlg::CLauncherDlg(const LauncherDlgServices& services)
    : QWidget(nullptr, FixedFramelessFlags(Qt::Window)),
      services_(services),
      workerReceiver_(std::make_unique<QObject>()) {
    if (!services_.messageBox) ownBox_ = std::make_unique<QtMessageBox>(this);
    link_ = std::make_shared<FrontWindowLink>(*this, *workerReceiver_);

    // The template's 133 x 123 units, the movie over all of it.
    const QRect face = DialogUnits(0, 0, 133, 123);
    FixWindowSize(*this, face.size());
    movie_ = std::make_unique<CShockwaveFlash>(this);
    movie_->Widget()->setGeometry(face);
    movie_->SetCommandHandler([this](const std::string& command, const std::string& args) {
        OnFSCommand(command, args);
    });
    InstallInputFilter(this, movie_->Widget(), true);
    drag_ = new WindowDrag(this);
    auto* windowMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(windowMenu, &QShortcut::activated, this,
            [this] { ShowWindowMenu(mapToGlobal(QPoint(0, 0))); });

    OnInitDialog();
}

CLauncherDlg::~CLauncherDlg() {
    // A worker whose program is still running may report its end after we are gone.
    link_->Detach();
    workerReceiver_.reset();
}

void CLauncherDlg::OnInitDialog() {
    setWindowIcon(LauncherIcon());
    movie_->SetMovie(services_.moduleFolder + "mainWin.swf");
    movie_->SetVariable(kDisableMainBtn, "0");
    ShowBurnerPresence();
    setWindowTitle(QString::fromLatin1(kLauncherProductName));
}

void CLauncherDlg::DoModal() {
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (!closing_) loop.exec();
    modalLoop_ = nullptr;
}

void CLauncherDlg::OnFSCommand(const std::string& command, const std::string&) {
    auto is = [&command](const char* name) { return EqualsNoCase(command, name); };
    if (is("ID_FS_rip")) {
        LaunchChild("Ripper");
    } else if (is("ID_FS_burn")) {
        LaunchChild("Burner");
        ShowBurnerPresence();
    } else if (is("Drag")) {
        drag_->Start();
    } else if (is("ID_FS_About")) {
        MakeLauncherAboutBox(this)->exec();
    } else if (is("ID_FS_Quit")) {
        // While a started program runs the front window stays, without a word.
        if (AllowsQuit(movie_->GetVariable(kDisableMainBtn))) close();
    }
}

void CLauncherDlg::ShowBurnerPresence() {
    // Nothing ships a burning program: the tile says so before it is pressed, and pressing it
    // still asks for the program (and fails as it always has when it is not there).
    std::error_code error;
    const bool present = std::filesystem::is_regular_file(services_.moduleFolder + "Burner", error);
    movie_->SetVariable(kBurnMissing, present ? "0" : "1");
}

void CLauncherDlg::LaunchChild(const std::string& programName) {
    LaunchRequest request{services_.moduleFolder + programName, link_};
    if (StartChildWorker(std::move(request))) return;
    // No thread to start the program on: nothing was started, the buttons stay usable.
    ShowStartFailure();
    SetDisableMainBtn("1");
    SetDisableMainBtn("0");
}

void CLauncherDlg::SetDisableMainBtn(const std::string& value) {
    movie_->SetVariable(kDisableMainBtn, value);
}

void CLauncherDlg::ShowStartFailure() {
    IMessageBox& box = services_.messageBox ? *services_.messageBox : *ownBox_;
    box.Show(kStartFailedText, services_.appName, MessageButtons::Ok, MessageIcon::Exclamation);
}

std::unique_ptr<QMenu> CLauncherDlg::MakeWindowMenu() {
    auto menu = std::make_unique<QMenu>(this);
    QAction* restore = menu->addAction(tr("&Restore"));
    restore->setEnabled(isMinimized());
    connect(restore, &QAction::triggered, this, [this] { showNormal(); });
    connect(menu->addAction(tr("&Move")), &QAction::triggered, this, [this] { drag_->Start(); });
    connect(menu->addAction(tr("Mi&nimize")), &QAction::triggered, this,
            [this] { showMinimized(); });
    menu->addSeparator();
    connect(menu->addAction(tr("&Close\tAlt+F4")), &QAction::triggered, this, [this] { close(); });
    menu->addSeparator();
    QAction* about = menu->addAction(QString::fromLatin1("&About Kelmora..."));
    about->setData(kAboutCommand);
    connect(about, &QAction::triggered, this, [this] { MakeLauncherAboutBox(this)->exec(); });
    return menu;
}

void CLauncherDlg::ShowWindowMenu(const QPoint& at) {
    MakeWindowMenu()->exec(at);
}

void CLauncherDlg::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter never close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CLauncherDlg::closeEvent(QCloseEvent* event) {
    // The window system's close is not guarded: a program still running keeps running.
    closing_ = true;
    event->accept();
    if (modalLoop_) modalLoop_->quit();
}

CShockwaveFlash& CLauncherDlg::Movie() const {
    return *movie_;
}

std::unique_ptr<QDialog> MakeLauncherAboutBox(QWidget* owner) {
    return MakeAboutBox(owner, QString::fromLatin1("About Kelmora"),
                        QString::fromLatin1("Kelmora Version 1.0"), LauncherIcon());
}

}  // namespace zentavo
