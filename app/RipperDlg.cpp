// The main window: its parts in the order they depend on each other, its initialisation in the
// program's order, and the command table of the main movie.
#include "app/RipperDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QQuickWidget>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <cstdlib>

#include "app/PreviewWnd.h"
#include "app/RipperSetup.h"
#include "app/SettingsDlg.h"
#include "base/Text.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DiscInfoPanel.h"
#include "disc/DriveLock.h"
#include "disc/DvdDisc.h"
#include "platform/qt/MountWatcher.h"
#include "platform/qt/QtCatalogueViews.h"
#include "platform/qt/VirtualDriveWatcher.h"
#include "rip/MovieRipView.h"
#include "rip/RipDesktop.h"
#include "rip/RipPlanner.h"
#include "rip/RipTexts.h"
#include "settings/CodecDefinitions.h"
#include "settings/EncodingProfile.h"
#include "settings/PersistedOptions.h"
#include "ui/AboutBox.h"
#include "ui/AppIcon.h"
#include "ui/DialogUnits.h"
#include "ui/FixedWindow.h"
#include "ui/MovieHost.h"
#include "ui/WindowDrag.h"

namespace zentavo {

// Start-up milestones, for the start-up benchmark and for a slow start's bug report:
// QT_LOGGING_RULES="zentavo.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "zentavo.startup", QtWarningMsg)

namespace {

constexpr std::uint32_t kStartupTimerId = 1;
constexpr std::uint32_t kStartupDelayMs = 5;
constexpr int kAboutCommand = 16;
constexpr int kNoticeSettleMs = 100;

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& at) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(at);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kViewBackground));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(kLabelText));
    label->setPalette(palette);
    return label;
}

// Whether the active window is this one or one it owns (a question of the rip, the settings,
// the preview): a user there sees the rip's end without a notice.
bool UserLooksAtUs(const QWidget& window) {
    for (const QWidget* w = QApplication::activeWindow(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == &window) return true;
    return false;
}

}  // namespace

struct CRipperDlg::Parts {
    explicit Parts(const RipperDlgServices& given)
        : services(given), machine(services.machine), questions(*machine.messageBox) {}

    RipperDlgServices services;
    const MachineServices& machine;
    MessageBoxQuestions questions;
    CEncodingProfile profile;

    std::unique_ptr<CShockwaveFlash> movie;
    std::unique_ptr<CMovieRipView> ripView;
    std::unique_ptr<CRipDesktop> ripDesktop;  // after the movie's view, which it reports to
    QLabel* titlesLabel = nullptr;
    QLabel* chaptersLabel = nullptr;
    std::unique_ptr<QtTreeView> tree;
    std::unique_ptr<QtListView> list;
    std::unique_ptr<CDiscInfoPanel> panel;
    std::unique_ptr<CDvdDisc> disc;
    std::unique_ptr<CCatalogue> catalogue;
    std::unique_ptr<CPreviewWnd> preview;
    std::unique_ptr<CSettingsDlg> settingsDlg;
    std::unique_ptr<CRipPlanner> planner;
    std::unique_ptr<MountWatcher> watcher;
    std::unique_ptr<VirtualDriveWatcher> folderWatcher;
    QTimer noticeTimer;
};

CRipperDlg::CRipperDlg(const RipperDlgServices& services)
    : QWidget(nullptr, FixedFramelessFlags(Qt::Window)), parts_(std::make_unique<Parts>(services)) {
    Parts& p = *parts_;
    const MachineServices& m = p.machine;
    drag_ = new WindowDrag(this);
    // The letters as they are when the window opens.
    RefreshDrives();

    // Topmost last: the movie lies under the labels and the views.
    p.movie = std::make_unique<CShockwaveFlash>(this);
    p.movie->Widget()->setGeometry(0, 0, 550, 440);
    p.ripView = std::make_unique<CMovieRipView>(*p.movie);
    p.ripDesktop = std::make_unique<CRipDesktop>(*p.ripView, *m.sleepInhibitor, m.notifier,
                                                 [this] { return UserLooksAtUs(*this); });
    p.titlesLabel = MakeLabel(this, "Titles", DialogUnits(97, 78, 32, 7));
    p.chaptersLabel = MakeLabel(this, "Chapters", DialogUnits(267, 77, 37, 8));
    p.tree = std::make_unique<QtTreeView>(this);
    p.tree->Widget()->setGeometry(DialogUnits(96, 86, 162, 132));
    p.list = std::make_unique<QtListView>(this);
    p.list->Widget()->setGeometry(DialogUnits(266, 86, 98, 132));
    // Named as the movie names their places, where Tab hands the focus to them; and for a
    // screen reader, by the labels above them.
    p.tree->Widget()->setObjectName(QStringLiteral("titleTree"));
    p.tree->Widget()->setAccessibleName(QStringLiteral("Titles"));
    p.list->Widget()->setObjectName(QStringLiteral("chapterList"));
    p.list->Widget()->setAccessibleName(QStringLiteral("Chapters"));
    p.list->Widget()->setAccessibleDescription(
        QStringLiteral("Space ticks or clears the chapter's box"));
    for (QLabel* label : {p.titlesLabel, p.chaptersLabel}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this,
                [this, label](const QPoint& at) { ShowWindowMenu(label->mapToGlobal(at)); });
    }

    p.panel = std::make_unique<CDiscInfoPanel>(*p.movie);
    p.disc = std::make_unique<CDvdDisc>(*m.files, *m.drives);
    p.catalogue = std::make_unique<CCatalogue>(*p.disc, *p.tree, *p.list, *p.panel, *m.messageBox,
                                               p.services.appName);
    p.list->SetClickHandler([this](int row, int x) { parts_->catalogue->OnChapterClick(row, x); });
    // The picture keeps the disc's shape: the engine's frames have a DVD's non-square pixels.
    p.preview =
        std::make_unique<CPreviewWnd>(this, p.services.moduleFolder, m.enginePictures,
                                      [this] { return parts_->catalogue->DisplayAspect(); });
    // The disc is read again as the rip starts; what the user chose in the views stays chosen.
    const auto reload = [this](const std::string& folder) {
        CCatalogue& catalogue = *parts_->catalogue;
        const std::optional<DiscPart> chosen = catalogue.ChosenPart();
        catalogue.LoadFolder(folder);
        if (chosen) catalogue.ChooseAgain(*chosen);
    };
    p.planner = std::make_unique<CRipPlanner>(
        *p.disc, reload, p.profile,
        RipServices{*p.ripDesktop, p.questions, *m.messageBox, *m.saveDialog, *m.outputFiles,
                    *m.drives, *m.timers, *p.preview, *m.engine, *m.driveControl, *m.shell,
                    *m.power, *m.sleeper, *m.lastError, *m.clock},
        p.services.appName);

    p.planner->SetPartChoice([this] {
        return parts_->catalogue->StartPart(parts_->profile.options.startConverts ==
                                            StartConverts::ChosenTitle);
    });
    p.catalogue->SetChangeHandler([this] { ShowStartText(); });

    if (m.setTimerHandler) m.setTimerHandler([this](std::uint32_t id) { OnTimer(id); });
    p.movie->Widget()->installEventFilter(this);
    p.movie->SetCommandHandler([this](const std::string& command, const std::string& args) {
        OnFSCommand(command, args);
    });
    InstallInputFilter(this, p.movie->Widget(), true);
    auto* windowMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(windowMenu, &QShortcut::activated, this,
            [this] { ShowWindowMenu(mapToGlobal(QPoint(0, 0))); });

    OnInitDialog();

    MountWatcher::Handlers handlers;
    // A burst of changes (a hub of several drives, a desktop mounting and remounting) is
    // handled once it has settled, by its net effect: a removal empties the catalogue, an
    // arrival loads the disc, each at most once.
    p.noticeTimer.setSingleShot(true);
    p.noticeTimer.setInterval(kNoticeSettleMs);
    connect(&p.noticeTimer, &QTimer::timeout, this, [this] { HandleDeviceNotices(); });
    const auto arrived = [this] {
        arrivalPending_ = true;
        parts_->noticeTimer.start();
    };
    const auto removed = [this] {
        removalPending_ = true;
        parts_->noticeTimer.start();
    };
    // Only a disc's own mount counts: a stick, a snap, a container's mounts or a second view
    // of the mounted disc would reload or empty the catalogue of the disc still in its drive.
    handlers.changes = DiscChanges;
    handlers.arrival = [arrived](const MountEntry&) { arrived(); };
    handlers.removal = [removed](const MountEntry&) { removed(); };
    p.watcher = std::make_unique<MountWatcher>(std::move(handlers), p.services.mountTable);
    // A virtual drive's folder that goes (renamed, deleted) is its disc taken out, and one
    // that comes back is a disc put in: the same notices as a mount's.
    const char* virtualDrives = std::getenv("ZENTAVO_DRIVES");
    p.folderWatcher = std::make_unique<VirtualDriveWatcher>(
        VirtualDriveWatcher::Handlers{[arrived](char) { arrived(); },
                                      [removed](char) { removed(); }},
        ParseVirtualDrives(virtualDrives ? virtualDrives : ""));
}

CRipperDlg::~CRipperDlg() {
    ShutdownActivity();
    if (parts_->machine.setTimerHandler) parts_->machine.setTimerHandler(nullptr);
    // The catalogue lets go of the views before they go.
    parts_->watcher.reset();
    parts_->folderWatcher.reset();
    parts_->planner.reset();
    parts_->preview.reset();
    parts_->settingsDlg.reset();
    parts_->catalogue.reset();
}

void CRipperDlg::OnInitDialog() {
    Parts& p = *parts_;
    move(50, 50);
    FixWindowSize(*this, QSize(550, 440));
    setWindowTitle(QString::fromLatin1("Zentavo"));

    p.movie->SetMovie(p.services.moduleFolder + "zentavo.swf");
    RipState& rip = p.planner->State();
    StartWithDefaultOutputFolder(rip, *p.machine.outputFiles);
    ShowOutputFolder();
    p.movie->SetVariable("_root.movieClip", "1");
    p.movie->SetVariable("_root.Entire", "0");
    p.movie->SetVariable("_root.aboutText", kAboutText);

    LoadStartupProfile(p.profile, *p.services.settings, *p.machine.files, *p.machine.drives,
                       p.services.moduleFolder);
    ShowStartText();
    p.movie->SetVariable(vars::kPreview, "false");
    p.panel->ClearDiscInfo();
}

void CRipperDlg::DoModal() {
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (!closing_) loop.exec();
    modalLoop_ = nullptr;
}

void CRipperDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shown_ = true;
}

void CRipperDlg::OnTimer(std::uint32_t timerId) {
    parts_->planner->OnTimer(timerId);
    if (timerId == kStartupTimerId && startupTimer_ != 0) {
        parts_->machine.timers->KillTimer(startupTimer_);
        startupTimer_ = 0;
        RefreshDrives();
        parts_->catalogue->LoadDisc(0, true);
        qCInfo(lcStartup) << "start-up search done";
    }
}

void CRipperDlg::HandleDeviceNotices() {
    const bool removal = removalPending_, arrival = arrivalPending_;
    removalPending_ = arrivalPending_ = false;
    if (removal) OnDeviceRemoval();
    if (arrival) OnDeviceArrival();
}

bool CRipperDlg::DeviceNoticesPending() const {
    return arrivalPending_ || removalPending_;
}

void CRipperDlg::OnDeviceArrival() {
    RefreshDrives();
    parts_->catalogue->LoadDisc(0, false);
}

void CRipperDlg::OnDeviceRemoval() {
    RefreshDrives();
    parts_->catalogue->Unload();
}

void CRipperDlg::RereadMounts() {
    parts_->watcher->Reread();
    parts_->folderWatcher->Recheck();
}

void CRipperDlg::RefreshDrives() {
    parts_->machine.refreshDrives();
}

void CRipperDlg::OnFSCommand(const std::string& command, const std::string&) {
    Parts& p = *parts_;
    auto is = [&command](const char* name) { return EqualsNoCase(command, name); };
    if (is("ID_FS_Help")) {
        if (p.services.openHelp) p.services.openHelp();
    } else if (is("ID_FS_About")) {
        ShowCatalogueViews(false);
    } else if (is("ID_FS_closeAbout")) {
        ShowCatalogueViews(true);
    } else if (is("ID_FS_Minimize")) {
        showMinimized();
    } else if (is("ID_FS_Quit")) {
        ConfirmExit();
    } else if (is("ID_FS_loadDVD")) {
        LoadCommand();
    } else if (is("Drag")) {
        Drag();
    } else if (is("ID_FS_setting")) {
        SettingsCommand();
    } else if (is("ID_FS_Browse")) {
        BrowseCommand();
    } else if (is("ID_FS_Start")) {
        RefreshDrives();
        // The switch is read as the rip starts: the movie owns it.
        // The rip addresses the disc on screen where it was found, not whatever the drive
        // letter last picked holds.
        p.planner->StartRip(p.disc->Place(), PreviewSwitchOn(p.movie->GetVariable(vars::kPreview)));
    } else if (is("ID_FS_Stop")) {
        p.planner->StopRip();
    } else if (is("ID_FS_OpenFolder")) {
        // The finished rip's "Show in folder": where the file went.
        p.machine.shell->Execute("open", p.planner->State().outputFolder);
    }
}

void CRipperDlg::ShowCatalogueViews(bool show) {
    Parts& p = *parts_;
    const std::initializer_list<QWidget*> views = {p.list->Widget(), p.tree->Widget(),
                                                   p.chaptersLabel, p.titlesLabel};
    for (QWidget* w : views) w->setVisible(show);
}

void CRipperDlg::LoadCommand() {
    Parts& p = *parts_;
    // A rip reads the disc on screen to its end; another disc waits until it is over.
    if (p.planner->State().ripActive) return;
    const std::optional<std::string> chosen = p.machine.folderPicker->BrowseForDisc(kSelectDrive);
    if (!chosen || chosen->empty()) return;
    driveLetter_ = (*chosen)[0];
    SetDoor(*p.machine.driveControl, driveLetter_, false);
    RefreshDrives();
    // A copied disc folder or image is loaded as itself; any other folder stands for its drive.
    p.catalogue->LoadChosenFolder(*chosen);
}

void CRipperDlg::BrowseCommand() {
    Parts& p = *parts_;
    RipState& rip = p.planner->State();
    if (const auto chosen = p.machine.folderPicker->BrowseForFolder(kSelectOutput))
        rip.outputFolder = *chosen;
    ShowOutputFolder();
}

void CRipperDlg::ShowOutputFolder() {
    Parts& p = *parts_;
    const std::string& folder = p.planner->State().outputFolder;
    // The movie keeps the letter path; a person reads the folder as the machine names it.
    p.movie->SetVariable("_root.outputDir", folder);
    p.movie->SetVariable(kOutputDirShown, p.machine.drives->ShownPath(folder));
}

void CRipperDlg::SettingsCommand() {
    Parts& p = *parts_;
    CSettingsDlg& dialog = SettingsWindow();
    if (dialog.DoModal()) {
        // Every job reads the main profile; mux stays, as the next job sets it anyway.
        const CEncodingProfile& chosen = dialog.Profile();
        p.profile.CopyAudioPart(chosen);
        p.profile.CopyVideoPart(chosen);
        p.profile.CopyOptionsPart(chosen);
        ShowStartText();
    }
    // However the window closed, the main movie may use its area again.
    p.movie->SetVariable("_root.disableArea", "1");
}

void CRipperDlg::ShowStartText() {
    Parts& p = *parts_;
    p.movie->SetVariable(
        kStartTextVariable,
        p.catalogue->StartText(p.profile.options.startConverts == StartConverts::ChosenTitle));
}

void CRipperDlg::Drag() {
    if (parts_->planner->State().ripActive) return;
    drag_->Start();
}

bool CRipperDlg::eventFilter(QObject* watched, QEvent* event) {
    // The movie's first paint once it has loaded (or failed to) is the window's first frame:
    // the movie covers all of it. The quiet disc search runs once, right after it, so that a
    // slow disc never keeps the window from showing.
    CShockwaveFlash& movie = *parts_->movie;
    if (!firstFrame_ && shown_ && event->type() == QEvent::Paint && watched == movie.Widget() &&
        (movie.IsLoaded() || !movie.Errors().isEmpty())) {
        firstFrame_ = true;
        QTimer::singleShot(0, this, [this] {
            qCInfo(lcStartup) << "first frame";
            // Drawn at seven sizes, the icons would take about a tenth of the start-up before
            // the first frame; the desktop shows them a moment later.
            QGuiApplication::setWindowIcon(RipperIcon());
            setWindowIcon(RipperIcon());
            startupTimer_ = parts_->machine.timers->SetTimer(kStartupTimerId, kStartupDelayMs);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void CRipperDlg::keyPressEvent(QKeyEvent* event) {
    // Esc and Enter never close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRipperDlg::ShowWindowMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* restore = menu.addAction(tr("&Restore"));
    restore->setEnabled(isMinimized());
    connect(restore, &QAction::triggered, this, [this] { showNormal(); });
    QAction* moveWindow = menu.addAction(tr("&Move"));
    moveWindow->setEnabled(!parts_->planner->State().ripActive);
    connect(moveWindow, &QAction::triggered, this, [this] { Drag(); });
    connect(menu.addAction(tr("Mi&nimize")), &QAction::triggered, this,
            [this] { showMinimized(); });
    menu.addSeparator();
    connect(menu.addAction(tr("&Close\tAlt+F4")), &QAction::triggered, this, [this] { close(); });
    menu.addSeparator();
    QAction* about = menu.addAction(QString::fromLatin1("&About Zentavo..."));
    about->setData(kAboutCommand);
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    menu.exec(at);
}

void CRipperDlg::ConfirmExit() {
    Parts& p = *parts_;
    if (p.planner->State().ripActive &&
        p.machine.messageBox->Show(kExitQuestion, kExitCaption, MessageButtons::OkCancel,
                                   MessageIcon::None) != MessageAnswer::Ok)
        return;
    try {
        p.machine.engine->stop();
    } catch (const std::exception&) {
        // An engine that cannot stop is destroyed with the window all the same.
    }
    ShutdownActivity();
    close();
}

bool CRipperDlg::ShutdownActivity() {
    return parts_->planner ? parts_->planner->ShutdownActivity() : true;
}

void CRipperDlg::closeEvent(QCloseEvent* event) {
    // The window manager's close ends the window without the question; what a rip leaves
    // running ends here either way.
    closing_ = true;
    ShutdownActivity();
    if (parts_->preview) parts_->preview->Destroy();
    event->accept();
    if (modalLoop_) modalLoop_->quit();
}

CShockwaveFlash& CRipperDlg::Movie() const {
    return *parts_->movie;
}
CCatalogue& CRipperDlg::Catalogue() const {
    return *parts_->catalogue;
}
const RipState& CRipperDlg::Rip() const {
    return parts_->planner->State();
}
CRipPlanner& CRipperDlg::Planner() const {
    return *parts_->planner;
}
CPreviewWnd& CRipperDlg::Preview() const {
    return *parts_->preview;
}
CSettingsDlg& CRipperDlg::SettingsWindow() {
    Parts& p = *parts_;
    // Made when first opened: its movie's engine would otherwise be built before the main
    // window's first frame, for a window most runs never open.
    if (!p.settingsDlg)
        p.settingsDlg = std::make_unique<CSettingsDlg>(
            this, p.services.moduleFolder, *p.services.settings, *p.machine.files,
            p.machine.drives->ToLetter(p.services.moduleFolder + "codecs.ini"));
    return *p.settingsDlg;
}
const CEncodingProfile& CRipperDlg::Profile() const {
    return parts_->profile;
}
QWidget* CRipperDlg::TreeWidget() const {
    return parts_->tree->Widget();
}
QWidget* CRipperDlg::ListWidget() const {
    return parts_->list->Widget();
}

std::unique_ptr<QDialog> MakeAboutBox(QWidget* owner) {
    return MakeAboutBox(owner, QString::fromLatin1("About Zentavo"),
                        QString::fromLatin1("Zentavo Version 1.0"), RipperIcon());
}

void ShowAboutBox(QWidget* owner) {
    MakeAboutBox(owner)->exec();
}

}  // namespace zentavo
