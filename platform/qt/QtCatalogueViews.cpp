// The "Titles" tree and the "Chapters" list on QTreeWidget, and the images they show, drawn here
// as one set: dark outlines and flat fills that read at a glance on the purple ground.
#include "platform/qt/QtCatalogueViews.h"

#include <QConicalGradient>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace zentavo {

namespace {

constexpr int kImageSize = 16;
constexpr int kTreeImageCount = 10;
constexpr int kStateImageCount = 6;
constexpr int kImageGap = 2;    // between an item's image and its text's highlight
constexpr int kTextMargin = 2;  // inside the highlight, either side of the text
constexpr int kHandleRole = Qt::UserRole;

QColor Rgb(unsigned rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// The set's colours.
const QColor kOutline(43, 15, 42);
const QColor kGold(255, 204, 0);
const QColor kDarkGold(214, 150, 0);
const QColor kPaleGold(255, 236, 150);
const QColor kSilver(226, 226, 236);
const QColor kSteel(150, 150, 170);
const QColor kSky(110, 190, 255);
const QColor kRed(225, 60, 45);
// The tree's dotted lines and expand boxes.
const QColor kLine(235, 190, 228);

QImage Blank() {
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

template <class Draw>
QImage Paint(Draw draw) {
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return image;
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

void Disc(QPainter& p) {
    QConicalGradient sheen(8, 8, 30);
    sheen.setColorAt(0.0, kSilver);
    sheen.setColorAt(0.2, QColor(180, 220, 255));
    sheen.setColorAt(0.45, kSilver);
    sheen.setColorAt(0.7, QColor(255, 200, 235));
    sheen.setColorAt(1.0, kSilver);
    p.setBrush(sheen);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setBrush(kSteel);
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 8), 1.1, 1.1);
}

void Drive(QPainter& p) {
    QLinearGradient body(0, 5, 0, 13);
    body.setColorAt(0, kSilver);
    body.setColorAt(1, kSteel);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
    p.drawLine(QPointF(2.5, 8.5), QPointF(10.5, 8.5));
    p.setBrush(QColor(90, 230, 90));
    p.drawEllipse(QPointF(13, 10), 1.1, 1.1);
}

void FilmStrip(QPainter& p) {
    p.setBrush(QColor(70, 62, 78));
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(kSilver);
    for (int y = 2; y < 15; y += 3) {
        p.drawRect(QRectF(3.5, y, 1.5, 1.5));
        p.drawRect(QRectF(11, y, 1.5, 1.5));
    }
    p.setBrush(kSky);
    p.drawRect(QRectF(6, 2, 4, 5));
    p.drawRect(QRectF(6, 9, 4, 5));
}

void ChapterMark(QPainter& p) {
    p.setBrush(kRed);
    p.drawPath(Polygon({{4.5, 1.5}, {11.5, 1.5}, {11.5, 14.5}, {8, 11}, {4.5, 14.5}}));
    p.setPen(QPen(QColor(255, 170, 160), 1.0));
    p.drawLine(QPointF(6.5, 3), QPointF(6.5, 10));
}

void ClosedFolder(QPainter& p) {
    p.setBrush(kDarkGold);
    p.drawPath(Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
    QLinearGradient front(0, 6, 0, 14);
    front.setColorAt(0, kPaleGold);
    front.setColorAt(0.35, kGold);
    front.setColorAt(1, kGold);
    p.setBrush(front);
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
}

void OpenFolder(QPainter& p) {
    p.setBrush(kDarkGold);
    p.drawPath(Polygon({{1.5, 2.5}, {6, 2.5}, {7.5, 4}, {13.5, 4}, {13.5, 13.5}, {1.5, 13.5}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 5.5, 8, 4));
    QLinearGradient front(0, 8, 0, 14);
    front.setColorAt(0, kPaleGold);
    front.setColorAt(0.4, kGold);
    front.setColorAt(1, kGold);
    p.setBrush(front);
    p.drawPath(Polygon({{4.5, 8.5}, {15.5, 8.5}, {12.5, 13.5}, {1.5, 13.5}}));
}

void Clapperboard(QPainter& p) {
    p.setBrush(QColor(70, 62, 78));
    p.drawRect(QRectF(1.5, 7.5, 13, 7));
    // The clapper, open a little, striped white and dark.
    p.save();
    p.translate(1.5, 7);
    p.rotate(-18);
    const QRectF bar(0, -3, 13.5, 3);
    p.setBrush(QColor(70, 62, 78));
    p.drawRect(bar);
    p.setClipRect(bar);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int stripe = 0; stripe < 3; ++stripe) {
        const double x = 0.5 + 4.5 * stripe;
        p.drawPath(Polygon({{x, 0}, {x + 2, 0}, {x + 4, -3}, {x + 2, -3}}));
    }
    p.restore();
    p.setPen(QPen(kSilver, 1.0));
    p.drawLine(QPointF(4, 11), QPointF(12, 11));
}

void Camera(QPainter& p) {
    // Two film reels over the body, the lens in front.
    p.setBrush(kGold);
    p.drawEllipse(QPointF(4.5, 4), 3, 3);
    p.drawEllipse(QPointF(10, 4), 3, 3);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(4.5, 4), 0.8, 0.8);
    p.drawEllipse(QPointF(10, 4), 0.8, 0.8);
    QLinearGradient body(0, 7, 0, 14);
    body.setColorAt(0, Qt::white);
    body.setColorAt(1, kSteel);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 7.5, 11, 7), 1, 1);
    p.setBrush(QColor(70, 62, 78));
    p.drawPath(Polygon({{11.5, 9.5}, {15.5, 7.5}, {15.5, 14.5}, {11.5, 12.5}}));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(3, 10), 1, 1);
}

void Clock(QPainter& p) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(QPen(kSteel, 1.0));
    for (int i = 0; i < 12; i += 3) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -5.5), QPointF(0, -4.5));
        p.restore();
    }
    p.setPen(QPen(kOutline, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void Speaker(QPainter& p) {
    p.setBrush(kSilver);
    p.drawPath(Polygon({{1.5, 5.5}, {4.5, 5.5}, {8.5, 2}, {8.5, 14}, {4.5, 10.5}, {1.5, 10.5}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(6, 4.5, 5, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(6, 2, 9, 12), -60 * 16, 120 * 16);
}

// The chapter boxes lie at x 1 to 12: every pixel of a box is inside the catalogue's hit area.
void Box(QPainter& p, const QColor& fill, const QColor& border) {
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    p.drawRect(QRectF(1.5, 2.5, 11, 11));
}

void Tick(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(4, 8);
    tick.lineTo(6.2, 10.5);
    tick.lineTo(10.3, 5);
    p.drawPath(tick);
}

// A QIcon whose selected form is given, so that no style tints it.
QIcon Icon(const QImage& normal, const QImage& selected) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
    return icon;
}

// Purple ground, yellow text, in every colour group: an inactive view shows its selection
// exactly as an active one does. Window colours stay the system's, for the scroll bars.
void Colour(QTreeWidget& widget) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Rgb(kViewBackground));
        palette.setColor(group, QPalette::Text, Rgb(kViewText));
        palette.setColor(group, QPalette::Highlight, Rgb(kHighlight));
        palette.setColor(group, QPalette::HighlightedText, Rgb(kHighlightText));
    }
    widget.setPalette(palette);
}

// The frame round a view: light at rest, yellow while the view has the keyboard's focus, two
// pixels wide so that it shows at every scale factor.
void Frame(QTreeWidget& widget, bool focused) {
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, focused ? kGold : kLine);
    widget.setPalette(palette);
}

// Paints an item as the native views do: its image at the cell's left edge, then the text, and
// only the text highlighted when selected, so the image (a chapter's box) never hides.
class ItemDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect cell = option.rect;
        const QRect image(cell.x(), cell.y() + (cell.height() - kImageSize) / 2, kImageSize,
                          kImageSize);
        const auto icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, image, Qt::AlignCenter, selected ? QIcon::Selected : QIcon::Normal);

        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(option.font);
        const QRect band(image.right() + 1 + kImageGap, cell.y(),
                         metrics.horizontalAdvance(text) + 2 * kTextMargin, cell.height());
        painter->save();
        if (selected) painter->fillRect(band, option.palette.brush(QPalette::Highlight));
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(band.adjusted(kTextMargin, 0, -kTextMargin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        if (selected && (option.state & QStyle::State_HasFocus)) {
            painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(band.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        const int text = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        return {kImageSize + kImageGap + text + 2 * kTextMargin + 1,
                std::max(kImageSize, metrics.height()) + 2};
    }
};

// What both views set on their widget: one column, no header, our colours and painting, no
// editing, no drag and drop.
void Prepare(QTreeWidget& widget) {
    widget.setColumnCount(1);
    widget.setHeaderHidden(true);
    widget.setSelectionMode(QAbstractItemView::SingleSelection);
    widget.setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget.setDragEnabled(false);
    widget.setAcceptDrops(false);
    widget.setDragDropMode(QAbstractItemView::NoDragDrop);
    widget.setUniformRowHeights(true);
    widget.setIconSize(QSize(kImageSize, kImageSize));
    widget.setItemDelegate(new ItemDelegate(&widget));
    // The column is as wide as its widest item; what does not fit scrolls, it is never cut.
    widget.header()->setStretchLastSection(false);
    Colour(widget);
    widget.setFrameStyle(QFrame::Box | QFrame::Plain);
    widget.setLineWidth(2);
    Frame(widget, false);
}

// Tells its view when Qt deletes it (its parent went first), so no handle outlives it; and
// shows the focus on its frame.
template <class Base>
class Watched : public Base {
  public:
    using Base::Base;
    ~Watched() override {
        if (onGone) onGone();
    }
    std::function<void()> onGone;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        Frame(*this, true);
        Base::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        Frame(*this, false);
        Base::focusOutEvent(event);
    }
};

// Selection as in a native tree: once an item is selected one stays selected (no Ctrl+click
// or click beside the items takes it away), and the lines and boxes are drawn in our colours.
class TitleTree final : public Watched<QTreeWidget> {
  public:
    using Watched::Watched;

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent*) const override {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }

    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override {
        // Some styles paint a selected row's branches as selected; a native tree never does.
        painter->fillRect(rect, palette().brush(QPalette::Base));
        const int indent = indentation();
        if (indent <= 0) return;
        QRect cell(rect.right() + 1 - indent, rect.y(), indent, rect.height());
        const auto hasNext = [](const QModelIndex& at) {
            return at.sibling(at.row() + 1, 0).isValid();
        };
        const bool firstRoot = !index.parent().isValid() && index.row() == 0;
        const int cx = cell.x() + indent / 2;
        const int cy = cell.y() + cell.height() / 2;

        // The item's own level: a line from above (none over the first root), one on to a
        // next sibling, one to the item, and the box of an item with children.
        VerticalDots(painter, cx, firstRoot ? cy : cell.top(), hasNext(index) ? cell.bottom() : cy);
        HorizontalDots(painter, cx, cell.right(), cy);
        if (model()->hasChildren(index)) {
            const QRect box(cx - 4, cy - 4, 8, 8);
            painter->fillRect(box, palette().brush(QPalette::Base));
            painter->setPen(kLine);
            painter->drawRect(box);
            painter->setPen(Rgb(kViewText));
            painter->drawLine(cx - 2, cy, cx + 2, cy);
            if (!isExpanded(index)) painter->drawLine(cx, cy - 2, cx, cy + 2);
        }
        // Each ancestor's level: a line through while that ancestor has a next sibling.
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
            cell.translate(-indent, 0);
            if (hasNext(up))
                VerticalDots(painter, cell.x() + indent / 2, cell.top(), cell.bottom());
        }
    }

  private:
    // Dots on the pixels of one parity, so lines of neighbouring rows and levels join.
    static void VerticalDots(QPainter* painter, int x, int y0, int y1) {
        for (int y = y0 + ((x + y0) & 1); y <= y1; y += 2) painter->fillRect(x, y, 1, 1, kLine);
    }
    static void HorizontalDots(QPainter* painter, int x0, int x1, int y) {
        for (int x = x0 + ((x0 + y) & 1); x <= x1; x += 2) painter->fillRect(x, y, 1, 1, kLine);
    }
};

// A left press reaches the handler after the list has selected the row, as a native list's
// click notice follows its selection. The second press of a double click is no click. Space
// on the current row is a press on its box, as in a native list with check boxes.
class ChapterList final : public Watched<QTreeWidget> {
  public:
    using Watched::Watched;
    std::function<void(QPoint)> onPress;
    std::function<void(int)> onTick;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            event->accept();
            const QModelIndex current = currentIndex();
            if (!event->isAutoRepeat() && current.isValid() && onTick) onTick(current.row());
            return;
        }
        Watched::keyPressEvent(event);
    }

    bool viewportEvent(QEvent* event) override {
        const bool handled = Watched::viewportEvent(event);
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && onPress) onPress(mouse->position().toPoint());
        }
        return handled;
    }
};

}  // namespace

QImage TreeImage(int index) {
    switch (index) {
        case 0:
            return Paint(Disc);
        case 1:
            return Paint(Drive);
        case 2:
            return Paint(FilmStrip);
        case 3:
            return Paint(ChapterMark);
        case 4:
            return Paint(ClosedFolder);
        case 5:
            return Paint(OpenFolder);
        case 6:
            return Paint(Clapperboard);
        case 7:
            return Paint(Camera);
        case 8:
            return Paint(Clock);
        case 9:
            return Paint(Speaker);
        default:
            return Blank();
    }
}

QImage ListStateImage(int index) {
    switch (index) {
        case 1:
            return Paint([](QPainter& p) { Box(p, Qt::white, kOutline); });
        case 2:
            return Paint([](QPainter& p) {
                Box(p, Qt::white, kOutline);
                Tick(p, kOutline);
            });
        case 3:
            return Paint([](QPainter& p) {
                Box(p, QColor(222, 222, 226), kOutline);
                Tick(p, QColor(140, 140, 150));
            });
        case 4:  // left out: a red cross
            return Paint([](QPainter& p) {
                Box(p, Qt::white, kOutline);
                p.setPen(QPen(kRed, 2.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(4.5, 5.5), QPointF(9.5, 10.5));
                p.drawLine(QPointF(9.5, 5.5), QPointF(4.5, 10.5));
            });
        case 5:  // not to be changed: a greyed box
            return Paint([](QPainter& p) { Box(p, QColor(196, 190, 200), QColor(120, 110, 125)); });
        default:
            return Blank();
    }
}

// ---- The tree ----

struct QtTreeView::Impl {
    struct Entry {
        QTreeWidgetItem* item;
        TreeItem parent;
        void* data;
        std::string text;
    };

    TitleTree* widget;
    // Handles are handed out one after the other and never reused, so the items since the last
    // DeleteAllItems hold the handles from firstId on, in order: a lookup is an index.
    std::vector<Entry> entries;
    TreeItem next = 1;
    TreeItem firstId = 1;
    TreeItem selected = kNoTreeItem;
    bool quiet = false;  // while everything is deleted
    std::function<void()> handler;
    std::array<QImage, kTreeImageCount> images;
    std::map<std::pair<int, int>, QIcon> icons;

    Entry* Find(TreeItem item) {
        if (item < firstId || item - firstId >= entries.size()) return nullptr;
        return &entries[item - firstId];
    }

    static TreeItem HandleOf(const QTreeWidgetItem* item) {
        return item ? static_cast<TreeItem>(item->data(0, kHandleRole).toULongLong()) : kNoTreeItem;
    }

    QIcon IconFor(int image, int selectedImage) {
        const auto key = std::make_pair(image, selectedImage);
        auto it = icons.find(key);
        if (it == icons.end()) {
            const auto pick = [this](int i) {
                return i >= 0 && i < kTreeImageCount ? images[static_cast<std::size_t>(i)]
                                                     : Blank();
            };
            it = icons.emplace(key, Icon(pick(image), pick(selectedImage))).first;
        }
        return it->second;
    }

    void Forget() {
        entries.clear();
        firstId = next;
        selected = kNoTreeItem;
    }

    // The one place that reports a change of selection, whoever made it: the program's
    // SelectItem and the user's click both end here, so the handler runs once per change.
    void Sync() {
        if (quiet || !widget) return;
        const QList<QTreeWidgetItem*> chosen = widget->selectedItems();
        const TreeItem now = chosen.isEmpty() ? kNoTreeItem : HandleOf(chosen.front());
        if (now == selected) return;
        selected = now;
        if (handler) handler();
    }

    // As a native tree does, collapsing the branch that holds the selection selects its root.
    void OnCollapsed(QTreeWidgetItem* collapsed) {
        const Entry* at = Find(selected);
        for (TreeItem up = at ? at->parent : kNoTreeItem; up != kNoTreeItem;) {
            const Entry* ancestor = Find(up);
            if (!ancestor) return;
            if (ancestor->item == collapsed) {
                widget->setCurrentItem(collapsed);
                Sync();
                return;
            }
            up = ancestor->parent;
        }
    }
};

QtTreeView::QtTreeView(QWidget* parent) : impl_(std::make_unique<Impl>()) {
    for (int i = 0; i < kTreeImageCount; ++i)
        impl_->images[static_cast<std::size_t>(i)] = TreeImage(i);
    auto* widget = new TitleTree(parent);
    impl_->widget = widget;
    Prepare(*widget);
    widget->setRootIsDecorated(true);
    widget->setItemsExpandable(true);
    widget->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Impl* impl = impl_.get();
    widget->onGone = [impl] {
        impl->widget = nullptr;
        impl->Forget();
    };
    QObject::connect(widget, &QTreeWidget::itemSelectionChanged, widget, [impl] { impl->Sync(); });
    QObject::connect(widget, &QTreeWidget::itemCollapsed, widget,
                     [impl](QTreeWidgetItem* item) { impl->OnCollapsed(item); });
}

QtTreeView::~QtTreeView() {
    if (TitleTree* widget = impl_->widget) {
        widget->onGone = nullptr;
        impl_->quiet = true;
        delete widget;
    }
}

void QtTreeView::DeleteAllItems() {
    // Like a native tree, deleting everything drops the selection without a notice.
    impl_->quiet = true;
    if (impl_->widget) impl_->widget->clear();
    impl_->quiet = false;
    impl_->Forget();
}

TreeItem QtTreeView::InsertItem(const std::string& text, int image, int selectedImage,
                                TreeItem parent) {
    if (!impl_->widget) return kNoTreeItem;
    Impl::Entry* parentEntry = nullptr;
    if (parent != kNoTreeItem && !(parentEntry = impl_->Find(parent))) return kNoTreeItem;
    const TreeItem id = impl_->next++;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setIcon(0, impl_->IconFor(image, selectedImage));
    item->setData(0, kHandleRole, QVariant::fromValue<qulonglong>(id));
    if (parentEntry)
        parentEntry->item->addChild(item);
    else
        impl_->widget->addTopLevelItem(item);
    impl_->entries.push_back({item, parent, nullptr, text});
    return id;
}

void QtTreeView::SetItemData(TreeItem item, void* data) {
    if (Impl::Entry* entry = impl_->Find(item)) entry->data = data;
}

void* QtTreeView::GetItemData(TreeItem item) const {
    const Impl::Entry* entry = impl_->Find(item);
    return entry ? entry->data : nullptr;
}

std::string QtTreeView::GetItemText(TreeItem item) const {
    const Impl::Entry* entry = impl_->Find(item);
    return entry ? entry->text : std::string();
}

TreeItem QtTreeView::GetParentItem(TreeItem item) const {
    const Impl::Entry* entry = impl_->Find(item);
    return entry ? entry->parent : kNoTreeItem;
}

TreeItem QtTreeView::GetSelectedItem() const {
    return impl_->selected;
}

void QtTreeView::SelectItem(TreeItem item) {
    Impl::Entry* entry = item == kNoTreeItem ? nullptr : impl_->Find(item);
    if ((item != kNoTreeItem && !entry) || item == impl_->selected || !impl_->widget) return;
    if (entry) {
        for (QTreeWidgetItem* up = entry->item->parent(); up; up = up->parent())
            up->setExpanded(true);
        impl_->widget->setCurrentItem(entry->item);
        impl_->widget->scrollToItem(entry->item);
    } else {
        impl_->widget->clearSelection();
        impl_->widget->setCurrentItem(nullptr);
    }
    impl_->Sync();  // the widget's signal has normally reported it already; this is a no-op then
}

void QtTreeView::SetSelectionChangedHandler(std::function<void()> handler) {
    impl_->handler = std::move(handler);
}

QTreeWidget* QtTreeView::Widget() const {
    return impl_->widget;
}

// ---- The list ----

struct QtListView::Impl {
    struct Row {
        std::string text;
        std::uint32_t state = 0;  // kRowSelected lives in the widget's selection instead
        void* data = nullptr;
    };

    ChapterList* widget;
    std::vector<Row> rows;
    std::array<QIcon, kStateImageCount> icons;
    std::function<void(int, int)> onClick;

    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
    QTreeWidgetItem* Item(int row) const { return widget ? widget->topLevelItem(row) : nullptr; }

    void ShowStateImage(int row) {
        QTreeWidgetItem* item = Item(row);
        if (!item) return;
        const std::uint32_t image =
            (rows[static_cast<std::size_t>(row)].state & kStateImageMask) >> 12;
        item->setIcon(0, image < kStateImageCount ? icons[image] : icons[0]);
    }

    void Press(QPoint at) {
        if (!onClick) return;
        // The row is the one at the press's height, wherever across the row it landed.
        const int left = widget->header()->sectionViewportPosition(0);
        const QModelIndex index = widget->indexAt(QPoint(std::max(left, 0), at.y()));
        onClick(index.isValid() ? index.row() : -1, at.x());
    }
};

QtListView::QtListView(QWidget* parent) : impl_(std::make_unique<Impl>()) {
    for (int i = 0; i < kStateImageCount; ++i) {
        const QImage image = ListStateImage(i);
        impl_->icons[static_cast<std::size_t>(i)] = Icon(image, image);
    }
    auto* widget = new ChapterList(parent);
    impl_->widget = widget;
    Prepare(*widget);
    // Flat, with nothing left of the state image: the box starts at the row's x 0.
    widget->setRootIsDecorated(false);
    widget->setIndentation(0);
    widget->setItemsExpandable(false);
    Impl* impl = impl_.get();
    widget->onGone = [impl] {
        impl->widget = nullptr;
        impl->rows.clear();
    };
    widget->onPress = [impl](QPoint at) { impl->Press(at); };
    // The box lies at the row's x 0.
    widget->onTick = [impl](int row) {
        if (impl->onClick) impl->onClick(row, 0);
    };
}

QtListView::~QtListView() {
    if (ChapterList* widget = impl_->widget) {
        widget->onGone = nullptr;
        widget->onPress = nullptr;
        widget->onTick = nullptr;
        delete widget;
    }
}

void QtListView::DeleteAllItems() {
    if (impl_->widget) impl_->widget->clear();
    impl_->rows.clear();
}

int QtListView::InsertItem(int index, const std::string& text) {
    if (!impl_->widget) return -1;
    const int at = std::clamp(index, 0, GetItemCount());
    impl_->rows.insert(impl_->rows.begin() + at, Impl::Row{text, 0, nullptr});
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    item->setIcon(0, impl_->icons[0]);
    impl_->widget->insertTopLevelItem(at, item);
    return at;
}

void QtListView::SetItemState(int row, std::uint32_t state, std::uint32_t mask) {
    if (!impl_->Valid(row)) return;
    Impl::Row& r = impl_->rows[static_cast<std::size_t>(row)];
    const std::uint32_t before = r.state;
    r.state = (r.state & ~mask) | (state & mask);
    if ((before ^ r.state) & kStateImageMask) impl_->ShowStateImage(row);
    if (mask & kRowSelected)
        if (QTreeWidgetItem* item = impl_->Item(row)) item->setSelected(state & kRowSelected);
}

std::uint32_t QtListView::GetItemState(int row, std::uint32_t mask) const {
    if (!impl_->Valid(row)) return 0;
    std::uint32_t state = impl_->rows[static_cast<std::size_t>(row)].state & ~kRowSelected;
    if (const QTreeWidgetItem* item = impl_->Item(row); item && item->isSelected())
        state |= kRowSelected;
    return state & mask;
}

void QtListView::SetItemData(int row, void* data) {
    if (impl_->Valid(row)) impl_->rows[static_cast<std::size_t>(row)].data = data;
}

void* QtListView::GetItemData(int row) const {
    return impl_->Valid(row) ? impl_->rows[static_cast<std::size_t>(row)].data : nullptr;
}

std::string QtListView::GetItemText(int row) const {
    return impl_->Valid(row) ? impl_->rows[static_cast<std::size_t>(row)].text : std::string();
}

int QtListView::GetItemCount() const {
    return static_cast<int>(impl_->rows.size());
}

void QtListView::AutoSizeColumn(int column) {
    if (impl_->widget) impl_->widget->resizeColumnToContents(column);
}

void QtListView::SetClickHandler(std::function<void(int row, int x)> handler) {
    impl_->onClick = std::move(handler);
}

QTreeWidget* QtListView::Widget() const {
    return impl_->widget;
}

}  // namespace zentavo
