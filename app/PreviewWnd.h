// The preview window: a small frameless window below the main window that carries the preview
// movie and, over it, the engine's picture. It exists for every job; the planner shows it only
// when the preview is on.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>

#include "platform/PreviewWindow.h"

class QWidget;

namespace zentavo {

class CVLCControl;

inline constexpr int kPreviewSize = 150;
// The picture is shown only after this long, so a short job shows the movie alone.
inline constexpr int kPictureDelayMs = 10000;
inline constexpr int kRepaintPeriodMs = 500;

// Where the preview's top-left corner goes: below the main window's left edge (owner is its
// frame), or, where that would leave the screen's available area, above it, else beside it on
// the right or the left; whatever is left over is pulled inside the area. Neither window can be
// moved during a rip, so a preview out of reach would stay there.
QPoint PreviewPlace(const QRect& owner, QSize size, const QRect& available);

class CPreviewWnd final : public IPreviewWindow {
  public:
    // engine: the engine whose picture the window shows (null: it shows the movie alone);
    // aspect: the disc's display shape, width over height (0: the picture's own), asked for
    // each job.
    CPreviewWnd(QWidget* mainWindow, std::string moduleFolder, CVLCControl* engine,
                std::function<double()> aspect = {});
    ~CPreviewWnd() override;

    bool Create() override;
    bool Exists() const override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    // For tests: the window while it exists, and whether the picture is shown yet.
    QWidget* Window() const;
    bool PictureShown() const;
    // The last picture the engine handed over (null before the first).
    QImage LastPicture() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zentavo
