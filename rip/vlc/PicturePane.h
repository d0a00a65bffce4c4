// The preview's picture: a plain widget that paints the newest picture the engine handed over,
// fitted into the widget with its shape kept, on black.
#pragma once

#include <QImage>
#include <QWidget>

namespace zentavo {

class PicturePane final : public QWidget {
    Q_OBJECT

  public:
    explicit PicturePane(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QImage& Picture() const { return picture_; }
    // The shape the picture is shown in, width over height (a DVD's frame of 720 x 480 is
    // shown 16:9 or 4:3, as the disc says); 0: the frame's own shape.
    void SetDisplayAspect(double aspect);

  public slots:
    void Show(const QImage& picture);
    // Back to black, as before the first picture.
    void Clear();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    double aspect_ = 0.0;
};

}  // namespace zentavo
