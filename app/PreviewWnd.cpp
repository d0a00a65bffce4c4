// The preview window: made anew for every job, below the main window's left edge, with the
// preview movie and, after ten seconds, the engine's picture over it.
#include "app/PreviewWnd.h"

#include <QGuiApplication>
#include <QQuickWidget>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "rip/vlc/PicturePane.h"
#include "rip/vlc/VLCControl.h"
#include "ui/FixedWindow.h"
#include "ui/MovieHost.h"

namespace zentavo {

namespace {
// Where smallwin.swf leaves room for the picture: under its caption strip, inside its frame.
const QRect kPictureArea(4, 22, 142, 124);
bool Inside(const QRect& area, QPoint at, QSize size) {
    return area.contains(QRect(at, size));
}

}  // namespace

QPoint PreviewPlace(const QRect& owner, QSize size, const QRect& available) {
    const QPoint tried[] = {
        {owner.left(), owner.bottom() + 1},
        {owner.left(), owner.top() - size.height()},
        {owner.right() + 1, owner.top()},
        {owner.left() - size.width(), owner.top()},
    };
    for (const QPoint& at : tried)
        if (available.isEmpty() || Inside(available, at, size)) return at;
    // Nowhere beside the window: as near below it as the area lets, its top-left corner kept
    // on the area if the area is smaller than the preview.
    const int x =
        std::max(available.left(), std::min(owner.left(), available.right() + 1 - size.width()));
    const int y = std::max(available.top(),
                           std::min(owner.bottom() + 1, available.bottom() + 1 - size.height()));
    return {x, y};
}

struct CPreviewWnd::Impl {
    QWidget* mainWindow;
    std::string moduleFolder;
    CVLCControl* engine;
    std::function<double()> aspect;

    std::unique_ptr<QWidget> window;
    std::unique_ptr<CShockwaveFlash> movie;
    PicturePane* picture = nullptr;  // owned by window
    std::unique_ptr<QTimer> pictureTimer;
    std::unique_ptr<QTimer> repaintTimer;
};

CPreviewWnd::CPreviewWnd(QWidget* mainWindow, std::string moduleFolder, CVLCControl* engine,
                         std::function<double()> aspect)
    : impl_(std::make_unique<Impl>()) {
    impl_->mainWindow = mainWindow;
    impl_->moduleFolder = std::move(moduleFolder);
    impl_->engine = engine;
    impl_->aspect = std::move(aspect);
}

CPreviewWnd::~CPreviewWnd() {
    Destroy();
}

bool CPreviewWnd::Create() {
    Impl& p = *impl_;
    if (p.window) Destroy();
    // A tool window of the main window: no taskbar entry of its own, always with its owner.
    p.window = std::make_unique<QWidget>(p.mainWindow, FixedFramelessFlags(Qt::Tool));
    p.window->setAttribute(Qt::WA_DeleteOnClose, false);
    const QRect owner = p.mainWindow ? p.mainWindow->frameGeometry() : QRect();
    const QSize size(kPreviewSize, kPreviewSize);
    // The screen the main window lies on, its panels and docks left out.
    QScreen* screen = p.mainWindow ? p.mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    p.window->setGeometry(QRect(PreviewPlace(owner, size, available), size));
    FixWindowSize(*p.window, size);

    p.movie = std::make_unique<CShockwaveFlash>(p.window.get());
    p.movie->Widget()->setGeometry(0, 0, kPreviewSize, kPreviewSize);
    p.movie->SetCommandHandler([](const std::string&, const std::string&) {});  // none used
    p.movie->SetMovie(p.moduleFolder + "smallwin.swf");
    InstallInputFilter(p.window.get(), p.movie->Widget(), false);

    p.picture = new PicturePane(p.window.get());
    p.picture->setGeometry(kPictureArea);
    if (p.aspect) p.picture->SetDisplayAspect(p.aspect());
    p.picture->hide();  // the first ten seconds show the movie alone

    p.pictureTimer = std::make_unique<QTimer>();
    p.pictureTimer->setSingleShot(true);
    QObject::connect(p.pictureTimer.get(), &QTimer::timeout, p.picture, [this] {
        impl_->picture->show();
        impl_->picture->raise();
    });
    p.pictureTimer->start(kPictureDelayMs);
    p.repaintTimer = std::make_unique<QTimer>();
    QObject::connect(p.repaintTimer.get(), &QTimer::timeout, p.window.get(),
                     [this] { impl_->window->update(); });
    p.repaintTimer->start(kRepaintPeriodMs);
    return true;
}

bool CPreviewWnd::Exists() const {
    return impl_->window != nullptr;
}

void CPreviewWnd::Show() {
    Impl& p = *impl_;
    if (!p.window) return;
    // Only a shown preview asks the engine for a picture: the engine then decodes one for it.
    if (p.engine) {
        PicturePane* pane = p.picture;
        p.engine->SetPictureSink([pane](const QImage& frame) { pane->Show(frame); });
    }
    p.window->show();
}

void CPreviewWnd::Hide() {
    if (impl_->window) impl_->window->hide();
}

void CPreviewWnd::Destroy() {
    Impl& p = *impl_;
    if (!p.window) return;
    if (p.engine) p.engine->SetPictureSink({});
    p.pictureTimer.reset();
    p.repaintTimer.reset();
    p.movie.reset();
    p.picture = nullptr;
    p.window.reset();
}

QWidget* CPreviewWnd::Window() const {
    return impl_->window.get();
}

bool CPreviewWnd::PictureShown() const {
    return impl_->picture && impl_->picture->isVisible();
}

QImage CPreviewWnd::LastPicture() const {
    return impl_->picture ? impl_->picture->Picture() : QImage();
}

}  // namespace zentavo
