/*
 * Keeps the movie's variables in a hash and mirrors them in a property map for QML bindings. A
 * write through set() or the map is printed, then handed to Assign(), which updates both stores
 * before it signals. Commands are printed and passed on as a signal.
 */
#include "tools/movieshot/ShotMovie.h"

#include <QQmlPropertyMap>
#include <QTextStream>

namespace movieshot {

ShotMovie::ShotMovie(QObject* parent) : QObject(parent), vars_(new QQmlPropertyMap(this)) {
    // A binding that writes into the map writes the variable like set().
    connect(vars_, &QQmlPropertyMap::valueChanged, this,
            [this](const QString& name, const QVariant& value) { set(name, value.toString()); });
}

QString ShotMovie::get(const QString& name) const {
    return values_.value(name);
}

void ShotMovie::set(const QString& name, const QString& value) {
    QTextStream out(stdout);
    out << "set " << name << '=' << value << '\n';
    out.flush();
    Assign(name, value);
}

void ShotMovie::fsCommand(const QString& command, const QString& args) {
    QTextStream out(stdout);
    out << "fsCommand " << command;
    if (!args.isEmpty()) out << ' ' << args;
    out << '\n';
    out.flush();
    emit commandRaised(command, args);
}

QObject* ShotMovie::vars() const {
    return vars_;
}

void ShotMovie::Assign(const QString& name, const QString& value) {
    values_.insert(name, value);
    // QQmlPropertyMap emits valueChanged for writes from QML only, so this insert does not come
    // back through set().
    vars_->insert(name, value);
    emit variableChanged(name, value);
}

}  // namespace movieshot
