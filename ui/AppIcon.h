// The programs' icons, drawn rather than shipped as bitmaps: a disc with a play mark for
// Ripper, the same disc on a launch tile for Kelmora, each at the usual icon sizes.
#pragma once

#include <QIcon>

namespace zentavo {

QIcon RipperIcon();
QIcon LauncherIcon();

}  // namespace zentavo
