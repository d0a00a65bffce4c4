// Painting the preview's picture.
#include "rip/vlc/PicturePane.h"

#include <QPainter>

namespace zentavo {

PicturePane::PicturePane(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted each time, black where the picture does not reach.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PicturePane::sizeHint() const {
    return {320, 240};
}

void PicturePane::Show(const QImage& picture) {
    picture_ = picture;
    update();
}

void PicturePane::SetDisplayAspect(double aspect) {
    aspect_ = aspect > 0.0 ? aspect : 0.0;
    update();
}

void PicturePane::Clear() {
    picture_ = QImage();
    update();
}

void PicturePane::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull()) return;
    // The engine hands over the stored frame; a disc's pixels are not square.
    const QSize shape =
        aspect_ > 0.0 ? QSize(static_cast<int>(1000 * aspect_), 1000) : picture_.size();
    const QSize fitted = shape.scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

}  // namespace zentavo
