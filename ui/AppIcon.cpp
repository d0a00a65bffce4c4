// Icons painted at 16, 24, 32, 48, 64, 128 and 256 pixels, so that each size is drawn for itself.
#include "ui/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace zentavo {

namespace {

// Every length is a fraction of r's width, so r must be square.
void PaintDisc(QPainter& p, const QRectF& r) {
    QRadialGradient shine(r.center(), r.width() / 2, r.topLeft() + QPointF(r.width() * 0.3, 0));
    shine.setColorAt(0.0, QColor(0xFF, 0xF4, 0xC8));
    shine.setColorAt(0.55, QColor(0xFF, 0xCC, 0x00));
    shine.setColorAt(1.0, QColor(0xC8, 0x8A, 0x00));
    // At least one pixel, so that small discs keep an outline: a width of 16 would give only 0.5.
    // The ring and the hole use this pen too.
    p.setPen(QPen(QColor(0x5A, 0x22, 0x55), std::max(1.0, r.width() / 32)));
    p.setBrush(shine);
    p.drawEllipse(r);
    // The hole and its ring.
    const QRectF ring(r.center() - QPointF(r.width() * 0.17, r.width() * 0.17),
                      QSizeF(r.width() * 0.34, r.width() * 0.34));
    p.setBrush(QColor(0xE8, 0xD7, 0xF0));
    p.drawEllipse(ring);
    const QRectF hole(r.center() - QPointF(r.width() * 0.07, r.width() * 0.07),
                      QSizeF(r.width() * 0.14, r.width() * 0.14));
    p.setBrush(QColor(0x4B, 0x25, 0x48));
    p.drawEllipse(hole);
}

void PaintPlay(QPainter& p, const QRectF& r) {
    QPainterPath play;
    const double s = r.width();
    play.moveTo(r.left() + s * 0.62, r.top() + s * 0.56);
    play.lineTo(r.left() + s * 0.62, r.top() + s * 0.94);
    play.lineTo(r.left() + s * 0.96, r.top() + s * 0.75);
    play.closeSubpath();
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), std::max(1.0, s / 40)));
    p.setBrush(QColor(0x97, 0x4A, 0x8D));
    p.drawPath(play);
}

void PaintIcon(QPainter& p, int size, bool tile) {
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that a one-pixel outline fits: at size 16 the edges lie at 0.5 and
    // 15.5.
    const QRectF all(0.5, 0.5, size - 1.0, size - 1.0);
    if (tile) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x97, 0x4A, 0x8D));
        p.drawRoundedRect(all, size * 0.18, size * 0.18);
        PaintDisc(p, all.adjusted(size * 0.14, size * 0.14, -size * 0.14, -size * 0.14));
    } else {
        PaintDisc(p, all.adjusted(0, 0, -size * 0.06, -size * 0.06));
        // Painted after the disc, because the triangle overlaps its lower right.
        PaintPlay(p, all);
    }
}

QIcon Paint(bool tile) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined, so the corners outside the shape must be cleared.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        PaintIcon(p, size, tile);
        // The painter lets go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

// Draws from the painter's origin and leaves its pen, brush and antialiasing changed, since
// nothing here saves or restores them.
void PaintRipperIcon(QPainter& painter, int size) {
    PaintIcon(painter, size, false);
}

void PaintLauncherIcon(QPainter& painter, int size) {
    PaintIcon(painter, size, true);
}

QIcon RipperIcon() {
    // Painted on the first call and shared afterwards. Pixmaps need a running GUI application, so
    // that call must come after it is constructed.
    static const QIcon icon = Paint(false);
    return icon;
}

QIcon LauncherIcon() {
    static const QIcon icon = Paint(true);
    return icon;
}

}  // namespace zentavo
