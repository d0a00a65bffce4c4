// The movies draw the ground of the native widgets that lie over them: the main movie's band
// under the title tree, the chapter list and their captions, the preview movie's well under the
// engine's picture. Each movie names those rectangles; they must be where the window puts its
// widgets, or the band and the widgets drift apart.
#include <QLabel>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRectF>
#include <ostream>

#include "app/PreviewWnd.h"
#include "rip/vlc/PicturePane.h"
#include "tests/app/AppHarness.h"
#include "ui/MovieHost.h"

// Found by argument-dependent lookup: QRect lies in the global namespace.
void PrintTo(const QRect& rect, std::ostream* os);
void PrintTo(const QRect& rect, std::ostream* os) {
    *os << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height()
        << ")";
}

namespace zentavo::test {
namespace {

// An item's rectangle in its window's coordinates, the movie's widget lying at moviePos.
QRect InWindow(const QQuickItem& item, QPoint moviePos) {
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()))
        .toRect()
        .translated(moviePos);
}

QRect Named(const CShockwaveFlash& movie, const char* property) {
    const QVariant value = movie.Widget()->rootObject()->property(property);
    EXPECT_TRUE(value.isValid()) << "the movie names no " << property;
    return value.toRectF().toRect().translated(movie.Widget()->pos());
}

QRect LabelGeometry(const QWidget& window, const QString& text) {
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == text) return label->geometry();
    ADD_FAILURE() << "no label " << text.toStdString();
    return {};
}

TEST_F(WindowTest, TheMainMoviesBandLiesUnderTheWidgetsTheWindowLaysOverIt) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Movie().IsLoaded(); }))
        << w.Movie().Errors().toStdString();

    struct Widget {
        const char* property;
        QRect geometry;
    };
    const Widget widgets[] = {
        {"titleTree", w.TreeWidget()->geometry()},
        {"chapterList", w.ListWidget()->geometry()},
        {"titlesLabel", LabelGeometry(w, "Titles")},
        {"chaptersLabel", LabelGeometry(w, "Chapters")},
    };
    const auto* band = qobject_cast<QQuickItem*>(FindItem(w.Movie(), "band"));
    const auto* about = qobject_cast<QQuickItem*>(FindItem(w.Movie(), "about"));
    ASSERT_NE(band, nullptr);
    ASSERT_NE(about, nullptr);
    const QPoint moviePos = w.Movie().Widget()->pos();
    QRect covered;
    for (const Widget& widget : widgets) {
        SCOPED_TRACE(widget.property);
        EXPECT_EQ(Named(w.Movie(), widget.property), widget.geometry);
        EXPECT_TRUE(InWindow(*band, moviePos).contains(widget.geometry))
            << "band " << InWindow(*band, moviePos).y() << "+" << band->height();
        covered |= widget.geometry;
    }
    // While the program hides its widgets for About, the About panel takes exactly their place.
    EXPECT_EQ(Named(w.Movie(), "nativeArea"), covered);
    EXPECT_EQ(InWindow(*about, moviePos), covered);
}

TEST_F(WindowTest, ThePreviewMoviesWellLiesUnderTheEnginesPicture) {
    CPreviewWnd preview(nullptr, module.String() + "/", nullptr);
    preview.Create();
    preview.Show();
    auto* movie = preview.Window()->findChild<QQuickWidget*>();
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return movie->rootObject() != nullptr; }));
    const auto* picture = preview.Window()->findChild<PicturePane*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(movie->rootObject()->property("picture").toRectF().toRect().translated(movie->pos()),
              picture->geometry());
}

}  // namespace
}  // namespace zentavo::test
