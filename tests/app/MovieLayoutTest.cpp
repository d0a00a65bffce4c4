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

// On a 1000-pixel screen whose bottom 40 pixels are a panel; the preview is 150 x 150.
TEST(PreviewPlace, BelowTheMainWindowOrElseAboveBesideOrPulledInside) {
    const QRect available(0, 0, 1600, 960);
    const QSize size(150, 150);
    struct Case {
        const char* what;
        QRect owner;
        QPoint place;
    };
    const Case cases[] = {
        {"room below", QRect(100, 100, 500, 400), QPoint(100, 500)},
        // A tall window at twice the scale: below would be at y = 970, out of reach.
        {"no room below", QRect(100, 300, 500, 670), QPoint(100, 150)},
        {"room beside only", QRect(100, 100, 500, 840), QPoint(600, 100)},
        {"room on the left only", QRect(1000, 100, 600, 840), QPoint(850, 100)},
        {"no room anywhere", QRect(0, 0, 1600, 960), QPoint(0, 810)},
        {"a window off the screen's left", QRect(-300, 50, 200, 970), QPoint(0, 810)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint place = PreviewPlace(c.owner, size, available);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(available.contains(QRect(place, size)));
    }
    // No screen known: the place below, as ever.
    EXPECT_EQ(PreviewPlace(QRect(0, 900, 100, 100), size, QRect()), QPoint(0, 1000));
}

}  // namespace
}  // namespace zentavo::test
