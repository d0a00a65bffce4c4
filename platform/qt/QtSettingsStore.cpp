// QSettings behind the settings store interface.
#include "platform/qt/QtSettingsStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zentavo {

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Zentavo"), QStringLiteral("Zentavo"))) {
}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::ReadText(const std::string& key, const std::string& defaultValue) {
    const QVariant value = settings_->value(QString::fromStdString(key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with an unquoted comma comes back as a list; keep it as one text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return value.toString().toStdString();
}

void QtSettingsStore::WriteText(const std::string& key, const std::string& value) {
    settings_->setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Written through at once: a later crash or forced power-off must not lose the choices.
    settings_->sync();
}

}  // namespace zentavo
