// The About box both programs offer in their window menu: the program's icon, its version line,
// the rights notice with the licence, and an OK button.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>

class QDialog;
class QWidget;

namespace zentavo {

inline constexpr const char* kRightsNotice = "Copyright (C) 2026 the Zentavo developers.";
// Under the rights notice: Zentavo links libdvdread (GPL-2.0-or-later) and Qt (LGPL-3.0), and
// is itself free software under the GPL, version 3 or later.
inline constexpr const char* kLicenceNotice = "Licence: GNU GPL version 3 or later.";

// caption: "About Zentavo"; versionLine: "Zentavo Version 1.0".
std::unique_ptr<QDialog> MakeAboutBox(QWidget* owner, const QString& caption,
                                      const QString& versionLine, const QIcon& icon);

}  // namespace zentavo
