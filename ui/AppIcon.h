// The programs' icons, drawn rather than shipped as bitmaps: a disc with a play mark for
// Ripper, the same disc on a launch tile for Kelmora, each at the usual icon sizes.
#pragma once

#include <QIcon>

class QPainter;

namespace zentavo {

QIcon RipperIcon();
QIcon LauncherIcon();

// The drawing behind each icon, onto any painter, in a square of size pixels: how a scalable
// copy of the icons is made.
void PaintRipperIcon(QPainter& painter, int size);
void PaintLauncherIcon(QPainter& painter, int size);

}  // namespace zentavo
