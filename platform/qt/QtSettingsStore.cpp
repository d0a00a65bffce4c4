// QSettings behind the settings store interface.
#include "platform/qt/QtSettingsStore.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zentavo {

namespace {

// Where QSettings keeps organisation "Zentavo", application "Zentavo", found without opening
// that file: a store of a name nobody uses tells the folder every store lies in.
QString SettingsPath() {
    const QString unused = QStringLiteral("zentavo-path-probe");
    const QSettings probe(unused, unused);
    const QString probed = probe.fileName();  // <folder>/<unused>/<unused>.conf
    const QString folder = probed.left(probed.size() - (unused.size() * 2 + 7));
    return folder + QStringLiteral("/Zentavo/Zentavo.conf");
}

}  // namespace

QtSettingsStore::QtSettingsStore() {
    // QSettings opens whatever lies at its path as it is made: a FIFO there would block the
    // program for ever, a folder or a device give nonsense. Anything but a regular file (or
    // nothing yet) is left alone and the defaults serve.
    const QFileInfo file(SettingsPath());
    if (file.exists() && !file.isFile()) {
        qWarning("settings: %s is not a file; the defaults are used",
                 qUtf8Printable(file.filePath()));
        return;
    }
    settings_ = std::make_unique<QSettings>(QStringLiteral("Zentavo"), QStringLiteral("Zentavo"));
}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::ReadText(const std::string& key, const std::string& defaultValue) {
    if (!settings_) return defaultValue;
    const QVariant value = settings_->value(QString::fromStdString(key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with an unquoted comma comes back as a list; keep it as one text.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return value.toString().toStdString();
}

void QtSettingsStore::WriteText(const std::string& key, const std::string& value) {
    if (!settings_) return;
    settings_->setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Written through at once: a later crash or forced power-off must not lose the choices.
    settings_->sync();
}

}  // namespace zentavo
