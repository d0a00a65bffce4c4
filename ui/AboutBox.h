// The About box both programs offer in their window menu: the program's icon, its version line
// and the rights notice, and an OK button.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>

class QDialog;
class QWidget;

namespace zentavo {

inline constexpr const char* kRightsNotice = "Copyright (C) 2026 the Zentavo developers.";

// caption: "About Zentavo"; versionLine: "Zentavo Version 1.0".
std::unique_ptr<QDialog> MakeAboutBox(QWidget* owner, const QString& caption,
                                      const QString& versionLine, const QIcon& icon);

}  // namespace zentavo
