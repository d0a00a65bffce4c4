// The title tree and the chapter list as Qt widgets under the real catalogue: what they show,
// how the user's clicks reach the catalogue, and the views' own contracts.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "base/Format.h"
#include "catalogue/Catalogue.h"
#include "platform/MemoryViews.h"
#include "platform/qt/QtCatalogueViews.h"
#include "tests/support/DiscHarness.h"

// Images in test failures by their size, not their bytes.
void PrintTo(const QImage& image, std::ostream* out) {
    *out << "QImage " << image.width() << "x" << image.height();
}

namespace zentavo {
namespace {

using test::CellSpec;
using test::PgcSpec;
using test::VtsIfo;

constexpr QSize kTreeSize(243, 215);
constexpr QSize kListSize(147, 215);

// A chain of two chapters around a block of angle cells: chapter 1 is a plain cell and the
// block (one cell per angle), chapter 2 a plain cell; cell ids and sectors follow the chains
// already in ifo.
void AddAngleChain(VtsIfo& ifo, int angles, std::uint32_t sectors) {
    PgcSpec pgc;
    pgc.programMap = {1, static_cast<std::uint8_t>(angles + 2)};
    std::uint32_t start = 0;
    for (const auto& a : ifo.addresses) start = std::max(start, a.last + 1);
    for (int k = 0; k < angles + 2; ++k) {
        const int mode = k == 0 || k == angles + 1 ? 0 : k == 1 ? 1 : k == angles ? 3 : 2;
        CellSpec c;
        c.category = static_cast<std::uint8_t>(mode << 6);
        c.cellId = static_cast<std::uint8_t>(ifo.addresses.size() + 1);
        c.first = start;
        c.last = start + sectors - 1;
        pgc.cells.push_back(c);
        ifo.addresses.push_back({c.vobId, c.cellId, c.first, c.last});
        start += sectors;
    }
    ifo.pgcs.push_back(pgc);
}

std::vector<std::uint8_t> Chapters(int count) {
    std::vector<std::uint8_t> map;
    for (int i = 1; i <= count; ++i) map.push_back(static_cast<std::uint8_t>(i));
    return map;
}

QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage IconImage(const QTreeWidgetItem* item) {
    return Argb(item->icon(0).pixmap(16, 16).toImage());
}

// An image as the views paint it on their ground.
QImage OnGround(const QImage& image) {
    QImage out(16, 16, QImage::Format_RGB32);
    out.fill(QColor::fromRgb(kViewBackground));
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

// The catalogue over the Qt views in one window, the tree and the list at their sizes in the
// main window; the list's clicks go to the catalogue as the main window sends them.
class QtCatalogueViewsTest : public testing::Test, public test::DiscServices {
  protected:
    QtCatalogueViewsTest() {
        window.resize(kTreeSize.width() + kListSize.width() + 30, kTreeSize.height() + 20);
        tree.Widget()->setGeometry(QRect(QPoint(10, 10), kTreeSize));
        list.Widget()->setGeometry(QRect(QPoint(kTreeSize.width() + 20, 10), kListSize));
        list.SetClickHandler([this](int row, int x) { catalogue.OnChapterClick(row, x); });
        window.show();
    }

    void AddTitleSet(int n, VtsIfo ifo) {
        files.AddFile(Format("E:\\VIDEO_TS\\VTS_%02d_0.IFO", n), ifo.Build());
        files.AddFile(Format("E:\\VIDEO_TS\\VTS_%02d_1.VOB", n), std::uint64_t{3} << 20);
    }
    // Title 1: a chain of two chapters and one of three angles. Title 2: a chain of twelve
    // chapters, the largest angle. Title 3: two short chains.
    void Load() {
        VtsIfo first;
        test::AddPlainChain(first, {1, 2}, 2, 10);
        AddAngleChain(first, 3, 20);
        AddTitleSet(1, first);
        VtsIfo second;
        second.titleVideo = {0x53, 0x00};
        test::AddPlainChain(second, Chapters(12), 12, 50);
        AddTitleSet(2, second);
        VtsIfo third;
        test::AddPlainChain(third, {1}, 1, 5);
        test::AddPlainChain(third, {1, 2}, 2, 5);
        AddTitleSet(3, third);
        files.AddFile("E:\\VIDEO_TS\\VIDEO_TS.IFO", test::VmgIfo(0xF5, 1, 1));
        catalogue.LoadFolder("E:\\VIDEO_TS");
    }

    QTreeWidget* Tree() const { return tree.Widget(); }
    QTreeWidget* List() const { return list.Widget(); }
    QTreeWidgetItem* Node(int set, int chain = -1, int angle = -1) const {
        QTreeWidgetItem* item = Tree()->topLevelItem(set);
        if (item && chain >= 0) item = item->child(chain);
        if (item && angle >= 0) item = item->child(angle);
        return item;
    }
    std::vector<std::uint32_t> Boxes() const {
        std::vector<std::uint32_t> out;
        for (int row = 0; row < list.GetItemCount(); ++row)
            out.push_back(list.GetItemState(row, kCheckStateMask) >> 12);
        return out;
    }
    // Every run of the catalogue's selection handling writes the disc's volume once (clearing
    // the panel writes it empty).
    int SelectionNotices() const {
        int n = 0;
        for (const auto& [name, value] : movie.History())
            n += name == "_root.volume" && !value.empty();
        return n;
    }

    void Click(QTreeWidget* widget, QPoint at) {
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void ClickItem(QTreeWidgetItem* item) { Click(Tree(), Tree()->visualItemRect(item).center()); }
    // The expand box sits in the middle of the indentation left of the item.
    void ClickBox(QTreeWidgetItem* item) {
        const QRect r = Tree()->visualItemRect(item);
        Click(Tree(), QPoint(r.x() - Tree()->indentation() / 2, r.center().y()));
    }
    void ClickRow(int row, int x) {
        Click(List(), QPoint(x, List()->visualItemRect(List()->topLevelItem(row)).center().y()));
    }
    // The 16 x 16 pixels the list shows left of a row's text.
    QImage ShownBox(int row) const {
        const QRect r = List()->visualItemRect(List()->topLevelItem(row));
        return List()
            ->viewport()
            ->grab()
            .toImage()
            .copy(QRect(0, r.y() + (r.height() - 16) / 2, 16, 16))
            .convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    QtTreeView tree{&window};
    QtListView list{&window};
    MemoryMovieVariables movie;
    CDiscInfoPanel panel{movie};
    CDvdDisc disc{files, drives};
    CCatalogue catalogue{disc, tree, list, panel, box, "Ripper"};
};

TEST_F(QtCatalogueViewsTest, ALoadShowsTheDiscAndSelectsTheLargestAngle) {
    Load();
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    struct Case {
        QTreeWidgetItem* item;
        const char* text;
        int image;
    };
    const Case cases[] = {
        {Node(0), "Title 1 [3 MB]", kFolderImage},
        {Node(0, 0), "Program Chain 1", kOpenFolderImage},
        {Node(0, 1), "Program Chain 2", kOpenFolderImage},
        {Node(0, 1, 2), "Angle 3 [00:00:03]", kCameraImage},
        {Node(1, 0, 0), "Angle 1 [00:00:12]", kCameraImage},
        {Node(2, 1), "Program Chain 2", kOpenFolderImage},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr) << c.text;
        EXPECT_EQ(c.item->text(0).toStdString(), c.text);
        EXPECT_EQ(IconImage(c.item), Argb(TreeImage(c.image))) << c.text;
    }
    EXPECT_EQ(Node(0, 1)->childCount(), 3);

    // Title 2's angle is selected, shown, and reported to the catalogue once.
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Node(1, 0, 0)});
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Angle 1 [00:00:12]");
    EXPECT_EQ(catalogue.SelectedAngle(),
              disc.TitleSets()[1]->video.chainEntries[0]->angles[0].get());
    EXPECT_TRUE(Node(1)->isExpanded() && Node(1, 0)->isExpanded());
    EXPECT_FALSE(Node(0)->isExpanded());
    EXPECT_EQ(SelectionNotices(), 1);
    EXPECT_EQ(movie.GetVariable("_root.tvsys"), "PAL");

    // Its twelve chapters, ticked, the first row selected.
    ASSERT_EQ(List()->topLevelItemCount(), 12);
    EXPECT_EQ(list.GetItemText(11), "Chapter 12");
    EXPECT_EQ(List()->topLevelItem(11)->text(0), "Chapter 12");
    EXPECT_EQ(Boxes(), std::vector<std::uint32_t>(12, kTickedBox));
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(IconImage(List()->topLevelItem(row)), Argb(ListStateImage(kTickedBox))) << row;
    EXPECT_TRUE(List()->topLevelItem(0)->isSelected());
    EXPECT_EQ(list.GetItemState(0, kRowSelected), kRowSelected);
    EXPECT_EQ(list.GetItemState(1, kRowSelected), 0u);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(QtCatalogueViewsTest, TheUsersClicksInTheTreeReachTheCatalogue) {
    Load();
    movie.ClearHistory();

    // Opening title 1 and its angle chain by their boxes selects nothing.
    ClickBox(Node(0));
    ASSERT_TRUE(Node(0)->isExpanded());
    ClickBox(Node(0, 1));
    ASSERT_TRUE(Node(0, 1)->isExpanded());
    EXPECT_EQ(SelectionNotices(), 0);

    // A click on the second angle: one notice, its two chapters listed.
    ClickItem(Node(0, 1, 1));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Angle 2 [00:00:03]");
    const auto& angles = disc.TitleSets()[0]->video.chainEntries[1]->angles;
    EXPECT_EQ(catalogue.SelectedAngle(), angles[1].get());
    EXPECT_EQ(SelectionNotices(), 1);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{kTickedBox, kTickedBox}));
    EXPECT_EQ(movie.GetVariable("_root.tvsys"), "NTSC");

    // Clicking it again, or with Ctrl (which would deselect), changes nothing.
    ClickItem(Node(0, 1, 1));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      Tree()->visualItemRect(Node(0, 1, 1)).center());
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Node(0, 1, 1)});
    EXPECT_EQ(SelectionNotices(), 1);

    // A chain: no angle, an empty list.
    ClickItem(Node(0, 0));
    EXPECT_EQ(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(catalogue.SelectedTitleSet(), disc.TitleSets()[0].get());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(SelectionNotices(), 2);

    // The keyboard moves the selection too.
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Program Chain 2");
    EXPECT_EQ(SelectionNotices(), 3);

    // Collapsing the branch that holds the selection selects the branch's root.
    ClickItem(Node(0, 1, 2));
    ClickBox(Node(0, 1));
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Node(0, 1)});
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Program Chain 2");
    EXPECT_EQ(SelectionNotices(), 5);
}

TEST_F(QtCatalogueViewsTest, ClickingAChaptersBoxTogglesItAndItsImageFollows) {
    Load();
    EXPECT_EQ(ShownBox(1), OnGround(ListStateImage(kTickedBox)));

    // In the box, the chapter goes out; right of it, only the row is selected.
    ClickRow(1, 5);
    EXPECT_EQ(Boxes()[1], kEmptyBox);
    EXPECT_EQ(Boxes()[0], kTickedBox);
    EXPECT_FALSE(
        disc.TitleSets()[1]->video.chainEntries[0]->angles[0]->chapters[1]->pieces[0]->selected);
    EXPECT_EQ(IconImage(List()->topLevelItem(1)), Argb(ListStateImage(kEmptyBox)));
    EXPECT_EQ(ShownBox(1), OnGround(ListStateImage(kEmptyBox)));
    EXPECT_EQ(list.GetItemState(1, kRowSelected), kRowSelected);
    EXPECT_EQ(list.GetItemState(0, kRowSelected), 0u);

    ClickRow(1, 60);
    EXPECT_EQ(Boxes()[1], kEmptyBox);
    ClickRow(1, 12);  // the box's right edge
    EXPECT_EQ(Boxes()[1], kTickedBox);
    EXPECT_EQ(ShownBox(1), OnGround(ListStateImage(kTickedBox)));
    // A chapter only partly selected shows the grey tick; a click on it empties it.
    auto& pieces = catalogue.SelectedAngle()->chapters[0]->pieces;
    pieces.push_back(std::make_unique<CCell>(1));
    pieces.back()->selected = false;
    ClickRow(2, 30);  // outside the box: nothing rewritten yet
    EXPECT_EQ(Boxes()[0], kTickedBox);
    ClickRow(2, 0);  // a box's click writes every row's box again
    EXPECT_EQ(Boxes()[0], kGreyTick);
    EXPECT_EQ(Boxes()[2], kEmptyBox);
    EXPECT_EQ(ShownBox(0), OnGround(ListStateImage(kGreyTick)));
    ClickRow(0, 5);
    EXPECT_EQ(Boxes()[0], kEmptyBox);
    EXPECT_EQ(ShownBox(0), OnGround(ListStateImage(kEmptyBox)));
}

TEST_F(QtCatalogueViewsTest, UnloadAndReloadStartAfresh) {
    Load();
    const TreeItem before = tree.GetSelectedItem();
    movie.ClearHistory();
    catalogue.Unload();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    EXPECT_EQ(tree.GetItemText(before), "");
    EXPECT_EQ(tree.InsertItem("x", 0, 0, before), kNoTreeItem);
    EXPECT_EQ(SelectionNotices(), 0);

    catalogue.LoadFolder("E:\\VIDEO_TS");
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_NE(tree.GetSelectedItem(), before);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Angle 1 [00:00:12]");
    EXPECT_EQ(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Node(1, 0, 0)});
    EXPECT_EQ(list.GetItemCount(), 12);
    EXPECT_EQ(SelectionNotices(), 1);  // the reload's selection; the deletions sent none

    // A second load over a shown disc: the same picture again.
    catalogue.LoadFolder("E:\\VIDEO_TS");
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(Boxes(), std::vector<std::uint32_t>(12, kTickedBox));
}

// The pictures at the main window's sizes: the ground, the selection without focus, the boxes
// and nothing wider than the views. ZENTAVO_SHOT_DIR keeps them as PNG files to look at.
TEST_F(QtCatalogueViewsTest, TheViewsAtTheirRealSize) {
    Load();
    QCoreApplication::processEvents();  // the views lay out their scroll bars when idle
    const QImage treeShot = Tree()->grab().toImage();
    const QImage listShot = List()->grab().toImage();
    Tree()->expandAll();
    QCoreApplication::processEvents();
    const QImage openShot = Tree()->grab().toImage();
    if (const char* dir = std::getenv("ZENTAVO_SHOT_DIR")) {
        QDir().mkpath(dir);
        treeShot.save(QDir(dir).filePath("tree.png"));
        listShot.save(QDir(dir).filePath("list.png"));
        openShot.save(QDir(dir).filePath("tree-open.png"));
    }
    EXPECT_EQ(treeShot.size(), kTreeSize);
    EXPECT_EQ(listShot.size(), kListSize);

    // Everything fits across: no item is wider than its view.
    for (QTreeWidget* view : {Tree(), List()}) {
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_LE(view->header()->sectionSize(0), view->viewport()->width());
    }
    EXPECT_TRUE(List()->verticalScrollBar()->isVisible());  // twelve chapters do not fit

    // The ground and the selected angle's highlight, though neither view has focus.
    List()->setFocus();
    const QImage ground = Tree()->viewport()->grab().toImage();
    EXPECT_EQ(ground.pixelColor(ground.width() - 2, ground.height() - 2),
              QColor::fromRgb(kViewBackground));
    const QRect selected = Tree()->visualItemRect(Node(1, 0, 0));
    EXPECT_EQ(ground.pixelColor(selected.x() + 19, selected.y() + 1), QColor(62, 18, 70));
    Tree()->setFocus();
    const QImage rows = List()->viewport()->grab().toImage();
    const QRect first = List()->visualItemRect(List()->topLevelItem(0));
    EXPECT_EQ(rows.pixelColor(19, first.y() + 1), QColor(62, 18, 70));
    EXPECT_EQ(ShownBox(0), OnGround(ListStateImage(kTickedBox)));  // the selected row's box
    // A window in the background shows its selections alike.
    for (QTreeWidget* view : {Tree(), List()})
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Base})
            EXPECT_EQ(view->palette().color(QPalette::Inactive, role),
                      view->palette().color(QPalette::Active, role));
}

// The views' own promises, without the catalogue.
TEST(QtTreeView, SelectionAndHandles) {
    QtTreeView tree(nullptr);
    int notices = 0;
    tree.SetSelectionChangedHandler([&] { ++notices; });
    const TreeItem a = tree.InsertItem("A", 4, 4, kNoTreeItem);
    const TreeItem b = tree.InsertItem("B", 5, 5, a);
    const TreeItem c = tree.InsertItem("C", 7, 7, b);
    int data = 0;
    tree.SetItemData(c, &data);
    EXPECT_EQ(tree.GetItemData(c), &data);
    EXPECT_EQ(tree.GetParentItem(c), b);
    EXPECT_EQ(tree.GetParentItem(a), kNoTreeItem);
    EXPECT_EQ(tree.InsertItem("D", 0, 0, c + 100), kNoTreeItem);
    EXPECT_EQ(tree.Widget()->topLevelItem(0)->child(0)->childCount(), 1);

    struct Step {
        TreeItem select;
        TreeItem selected;
        int notices;
    };
    const Step steps[] = {
        {c, c, 1},                      // a change: one notice, before SelectItem returns
        {c, c, 1},                      // the same item: none
        {c + 100, c, 1},                // an unknown item: nothing happens
        {a, a, 2},                      //
        {kNoTreeItem, kNoTreeItem, 3},  // no item: the selection goes
        {kNoTreeItem, kNoTreeItem, 3},  //
        {b, b, 4},                      //
    };
    for (const Step& s : steps) {
        tree.SelectItem(s.select);
        EXPECT_EQ(tree.GetSelectedItem(), s.selected);
        EXPECT_EQ(notices, s.notices);
    }
    EXPECT_TRUE(tree.Widget()->topLevelItem(0)->child(0)->isSelected());

    tree.DeleteAllItems();  // drops the selection silently
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    EXPECT_EQ(notices, 4);
    EXPECT_EQ(tree.GetItemData(c), nullptr);
    const TreeItem again = tree.InsertItem("A", 4, 4, kNoTreeItem);
    EXPECT_GT(again, c);  // handles are never handed out twice
    EXPECT_EQ(tree.GetItemText(again), "A");
}

TEST(QtTreeView, ItsWidgetMayGoFirst) {
    auto parent = std::make_unique<QWidget>();
    QtTreeView tree(parent.get());
    int notices = 0;
    tree.SetSelectionChangedHandler([&] { ++notices; });
    tree.SelectItem(tree.InsertItem("A", 4, 4, kNoTreeItem));
    parent.reset();
    EXPECT_EQ(tree.Widget(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), kNoTreeItem);
    EXPECT_EQ(tree.InsertItem("B", 4, 4, kNoTreeItem), kNoTreeItem);
    EXPECT_EQ(notices, 1);
}

TEST(QtListView, RowsStatesAndColumn) {
    QtListView list(nullptr);
    EXPECT_EQ(list.InsertItem(65535, "second"), 0);
    EXPECT_EQ(list.InsertItem(-3, "first"), 0);
    EXPECT_EQ(list.InsertItem(2, "a much longer third row"), 2);
    EXPECT_EQ(list.InsertItem(1, "between"), 1);
    const char* texts[] = {"first", "between", "second", "a much longer third row"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list.GetItemText(row), texts[row]);
        EXPECT_EQ(list.Widget()->topLevelItem(row)->text(0).toStdString(), texts[row]);
    }
    EXPECT_EQ(list.GetItemText(4), "");

    // Bits merge under their mask; the selection bit is the widget's selection.
    list.SetItemState(2, StateImage(2) | 0x0001, kStateImageMask | 0x0001);
    list.SetItemState(2, StateImage(5), 0x1000);  // only bit 12 of the 5 gets through
    EXPECT_EQ(list.GetItemState(2, 0xFFFFFFFFu), StateImage(3) | 0x0001);
    EXPECT_EQ(list.GetItemState(2, kStateImageMask), StateImage(3));
    EXPECT_EQ(IconImage(list.Widget()->topLevelItem(2)), Argb(ListStateImage(3)));
    list.SetItemState(2, kRowSelected, kRowSelected);
    EXPECT_TRUE(list.Widget()->topLevelItem(2)->isSelected());
    EXPECT_EQ(list.GetItemState(2, 0xFFFFFFFFu), StateImage(3) | 0x0001 | kRowSelected);
    list.Widget()->topLevelItem(2)->setSelected(false);
    EXPECT_EQ(list.GetItemState(2, kRowSelected), 0u);
    list.SetItemState(9, StateImage(1), kStateImageMask);
    EXPECT_EQ(list.GetItemState(9, 0xFFFFFFFFu), 0u);

    // Rows inserted before keep a row's state with the row.
    list.InsertItem(0, "zero");
    EXPECT_EQ(list.GetItemState(3, kStateImageMask), StateImage(3));
    int data = 0;
    list.SetItemData(3, &data);
    EXPECT_EQ(list.GetItemData(3), &data);
    EXPECT_EQ(list.GetItemData(0), nullptr);

    // The column fits the widest row, image included.
    list.AutoSizeColumn(0);
    const QFontMetrics metrics(list.Widget()->font());
    EXPECT_GE(list.Widget()->columnWidth(0),
              16 + metrics.horizontalAdvance(QString("a much longer third row")));

    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.Widget()->topLevelItemCount(), 0);
}

TEST(QtListView, ClicksReportTheRowUnderTheMouse) {
    QtListView list(nullptr);
    list.Widget()->resize(kListSize);
    list.Widget()->show();
    list.InsertItem(0, "one");
    list.InsertItem(1, "two");
    std::vector<std::pair<int, int>> clicks;
    list.SetClickHandler([&](int row, int x) { clicks.emplace_back(row, x); });
    QWidget* viewport = list.Widget()->viewport();
    const int y = list.Widget()->visualItemRect(list.Widget()->topLevelItem(1)).center().y();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(140, y));  // past the text
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, y + 60));  // no row
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, y));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 5}, {1, 140}, {-1, 5}}));
    EXPECT_EQ(list.GetItemState(1, kRowSelected), kRowSelected);  // the click selected the row
}

TEST(QtViewImages, EveryImageIsDrawnAndDistinct) {
    std::vector<QImage> images;
    for (int i = 0; i < 10; ++i) images.push_back(TreeImage(i));
    for (int i = 1; i < 6; ++i) images.push_back(ListStateImage(i));
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].size(), QSize(16, 16));
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(images[i], images[j]) << i << " " << j;
    }
    QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(Argb(ListStateImage(0)), blank);
    EXPECT_EQ(Argb(TreeImage(10)), blank);
    EXPECT_EQ(Argb(ListStateImage(-1)), blank);
    if (const char* dir = std::getenv("ZENTAVO_SHOT_DIR")) {
        QImage strip(18 * static_cast<int>(images.size()) + 2, 20, QImage::Format_RGB32);
        strip.fill(QColor::fromRgb(kViewBackground));
        QPainter painter(&strip);
        for (std::size_t i = 0; i < images.size(); ++i)
            painter.drawImage(2 + 18 * static_cast<int>(i), 2, images[i]);
        QDir().mkpath(dir);
        strip.save(QDir(dir).filePath("images.png"));
    }
    // The boxes lie left of the catalogue's hit limit.
    for (int i = 1; i < 6; ++i) {
        const QImage boxImage = ListStateImage(i);
        for (int y = 0; y < 16; ++y)
            for (int x = kBoxAreaWidth; x < 16; ++x) EXPECT_EQ(qAlpha(boxImage.pixel(x, y)), 0);
    }
}

}  // namespace
}  // namespace zentavo
