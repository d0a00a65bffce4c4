// Window templates are laid out in dialog units of an 8-point "MS Sans Serif" dialog: 6/4 px
// across and 13/8 px down per unit. Every window converts its template's figures here.
#pragma once

#include <QRect>
#include <cmath>

namespace zentavo {

inline QRect DialogUnits(int x, int y, int width, int height) {
    auto across = [](int units) { return static_cast<int>(std::lround(units * 6.0 / 4.0)); };
    auto down = [](int units) { return static_cast<int>(std::lround(units * 13.0 / 8.0)); };
    return QRect(across(x), down(y), across(width), down(height));
}

}  // namespace zentavo
