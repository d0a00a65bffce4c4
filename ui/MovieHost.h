// The UI movie host: one QML movie, loaded at run time from a file in the program's folder,
// covering a window. The program sets and reads text variables of the movie and receives the
// commands the movie raises; the movie sees the same variables through the "movie" object.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

#include "platform/Movie.h"

class QQmlPropertyMap;
class QQuickWidget;
class QWidget;

namespace zentavo {

// The object every movie knows as "movie":
//   movie.get(name) -> text ("" when never set); movie.set(name, value); movie.fsCommand(c, a);
//   signal movie.variableChanged(name, value), once per write from either side, in order;
//   movie.vars, a property map mirroring the variables for bindings.
// vars holds each variable under its own name, dots and leading underscore included, read with
// brackets: `text: movie.vars["_root.progresstxt"] ?? ""` (a name never set reads undefined, and
// the read creates the key, so compare values rather than ask contains()). A write to vars from
// the movie is a write like movie.set. The few names the map keeps for itself ("keys",
// "valueChanged", "destroyed", "deleteLater", "toString", "") are only in get() and the signal.
class MovieContext final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* vars READ vars CONSTANT)

  public:
    explicit MovieContext(QObject* parent = nullptr);
    ~MovieContext() override;

    Q_INVOKABLE QString get(const QString& name) const;
    Q_INVOKABLE void set(const QString& name, const QString& value);
    Q_INVOKABLE void fsCommand(const QString& command, const QString& args);

    QObject* vars() const;

  signals:
    void variableChanged(const QString& name, const QString& value);
    // A command the movie raised, for the window that hosts it.
    void commandRaised(const QString& command, const QString& args);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// One movie over a window (CShockwaveFlash of the program's windows).
class CShockwaveFlash final : public IMovieVariables {
  public:
    using CommandHandler = std::function<void(const std::string& command, const std::string& args)>;

    // The movie's widget is a child of parent; the caller gives it its geometry.
    explicit CShockwaveFlash(QWidget* parent);
    ~CShockwaveFlash() override;
    CShockwaveFlash(const CShockwaveFlash&) = delete;
    CShockwaveFlash& operator=(const CShockwaveFlash&) = delete;

    // Names the movie file (a native path). It is loaded when control returns to the event
    // loop, so variables set in the same step are there when the movie starts. A movie that
    // cannot be loaded leaves the widget empty and says why on standard error.
    void SetMovie(const std::string& path);

    void SetVariable(const std::string& name, const std::string& value) override;
    std::string GetVariable(const std::string& name) override;

    // Receives every movie command on the window thread, while the movie's script waits for it:
    // a handler that ends the window deletes it later (deleteLater), not at once.
    void SetCommandHandler(CommandHandler handler);

    QQuickWidget* Widget() const;
    MovieContext& Context() const;
    // For tests and tools: whether the named movie has loaded, and its errors if it failed.
    bool IsLoaded() const;
    QString Errors() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Chooses Qt Quick's software renderer: the movies are small and 2D, and it starts in a third
// of the time and memory of OpenGL under a software rasteriser. Call before the first window.
void UseSoftwareQuick();

// The input filter of a hosting window: a right button on the movie is swallowed (no menu), Esc
// and Enter never close the window (the movie's controls get them, what they leave stops at the
// window, and anywhere else in the window they are swallowed), and the menu key on the movie is
// swallowed where swallowMenuKey is set (the main window and the launcher). Tab and Shift+Tab
// walk the movie's items that take Tab, in the movie's order; an item of the movie's NativeStop
// kind hands the focus to the window's widget of that objectName, and Tab from it goes on in
// the movie.
void InstallInputFilter(QWidget* window, QWidget* movie, bool swallowMenuKey);

}  // namespace zentavo
