// The main window at a scale factor of 1.5 (this program sets QT_SCALE_FACTOR before its
// application starts): the frames of the title tree and the chapter list show on all four sides,
// the list's right one included, which lies a few pixels from the window's edge.
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <cmath>

#include "platform/qt/QtCatalogueViews.h"
#include "tests/app/AppHarness.h"

namespace zentavo::test {
namespace {

// Before main, so before the one application of this program reads it.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "1.5");

// Whether a device pixel on the line from `from` towards the view's inside (dx, dy), within
// `depth` pixels, is the frame's light colour rather than the view's ground.
bool FrameAt(const QImage& image, QPoint from, int dx, int dy, int depth) {
    for (int i = 0; i < depth; ++i) {
        const QColor c = image.pixelColor(from + QPoint(dx * i, dy * i));
        const QColor ground = QColor::fromRgb(kViewBackground);
        if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                std::abs(c.blue() - ground.blue()) >
            120)
            return true;
    }
    return false;
}

TEST_F(WindowTest, AtOneAndAHalfTheViewsKeepEveryEdgeOfTheirFrames) {
    ASSERT_TRUE(kScaled);
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Movie().IsLoaded(); }));
    const QPixmap shot = w.grab();
    ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), 1.5);
    const QImage image = shot.toImage();
    for (QWidget* view : {w.TreeWidget(), w.ListWidget()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        const QRect r = view->geometry();
        // The outermost device pixels of the view, in the window's picture.
        const int left = static_cast<int>(std::floor(r.left() * 1.5));
        const int right = static_cast<int>(std::ceil((r.right() + 1) * 1.5)) - 1;
        const int top = static_cast<int>(std::floor(r.top() * 1.5));
        const int bottom = static_cast<int>(std::ceil((r.bottom() + 1) * 1.5)) - 1;
        const int midX = (left + right) / 2;
        const int midY = (top + bottom) / 2;
        ASSERT_LT(right, image.width());
        EXPECT_TRUE(FrameAt(image, {left, midY}, 1, 0, 3)) << "left";
        EXPECT_TRUE(FrameAt(image, {right, midY}, -1, 0, 3)) << "right";
        EXPECT_TRUE(FrameAt(image, {midX, top}, 0, 1, 3)) << "top";
        EXPECT_TRUE(FrameAt(image, {midX, bottom}, 0, -1, 3)) << "bottom";
    }
}

}  // namespace
}  // namespace zentavo::test
