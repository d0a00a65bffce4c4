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

  public slots:
    void Show(const QImage& picture);
    // Back to black, as before the first picture.
    void Clear();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace zentavo
