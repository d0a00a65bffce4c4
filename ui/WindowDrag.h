// Moving a frameless window when its movie asks ("Drag"): the window system moves it where it
// can; where it cannot (no window manager), the window follows the mouse until the button is
// released.
#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace zentavo {

class WindowDrag final : public QObject {
  public:
    explicit WindowDrag(QWidget* window);  // a child of the window
    void Start();
    bool Dragging() const { return origin_.has_value(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::optional<QPoint> origin_;
    QPoint windowOrigin_;
};

}  // namespace zentavo
