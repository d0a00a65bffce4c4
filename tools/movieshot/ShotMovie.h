// The "movie" object of movieshot: the same calls and signal the program's movie host offers,
// with every command and every write of the movie written to standard output.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QQmlPropertyMap;

namespace movieshot {

class ShotMovie final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* vars READ vars CONSTANT)

  public:
    explicit ShotMovie(QObject* parent = nullptr);

    Q_INVOKABLE QString get(const QString& name) const;
    Q_INVOKABLE void set(const QString& name, const QString& value);
    Q_INVOKABLE void fsCommand(const QString& command, const QString& args);

    QObject* vars() const;
    // A write by the program: like set(), but not reported.
    void Assign(const QString& name, const QString& value);

  signals:
    void variableChanged(const QString& name, const QString& value);
    void commandRaised(const QString& command, const QString& args);

  private:
    QHash<QString, QString> values_;
    QQmlPropertyMap* vars_;
};

}  // namespace movieshot
