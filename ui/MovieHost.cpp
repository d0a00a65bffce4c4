// The movie host: a QQuickWidget showing a QML movie read from a file at run time, and the
// "movie" object through which program and movie share text variables and commands.
#include "ui/MovieHost.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQmlPropertyMap>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace zentavo {

// "movie loaded: <path>" once a movie is up: what a start-up check outside the program waits for.
Q_LOGGING_CATEGORY(lcMovies, "zentavo.movies", QtWarningMsg)

struct MovieContext::State {
    // The variables themselves; vars only mirrors them, and may refuse a few names it reserves.
    QHash<QString, QString> values;
    QQmlPropertyMap* vars = nullptr;
};

MovieContext::MovieContext(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {
    state_->vars = new QQmlPropertyMap(this);
    // The map signals only writes made from QML; they become variables like any other write.
    connect(state_->vars, &QQmlPropertyMap::valueChanged, this,
            [this](const QString& name, const QVariant& value) { set(name, value.toString()); });
}

MovieContext::~MovieContext() = default;

QString MovieContext::get(const QString& name) const {
    return state_->values.value(name);
}

void MovieContext::set(const QString& name, const QString& value) {
    state_->values.insert(name, value);
    state_->vars->insert(name, value);
    // Every write is told, even one that a later write in the same step undoes: a movie shows
    // "done" for the moment the program sets it, however soon it is cleared.
    emit variableChanged(name, value);
}

void MovieContext::fsCommand(const QString& command, const QString& args) {
    emit commandRaised(command, args);
}

QObject* MovieContext::vars() const {
    return state_->vars;
}

struct CShockwaveFlash::Impl {
    MovieContext context;
    QPointer<QQuickWidget> widget;
    CommandHandler handler;
    QString path;
    bool loadQueued = false;
    QStringList warnings;  // the engine's run-time warnings since the last load

    void Load();
};

void CShockwaveFlash::Impl::Load() {
    loadQueued = false;
    if (!widget) return;
    warnings.clear();
    // Drop the old movie and everything compiled from it, so a file replaced on disk is read
    // afresh rather than served from the engine's cache.
    widget->setSource(QUrl());
    widget->engine()->clearComponentCache();
    widget->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

CShockwaveFlash::CShockwaveFlash(QWidget* parent) : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->widget = new QQuickWidget(parent);
    impl->widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    impl->widget->rootContext()->setContextProperty(QStringLiteral("movie"), &impl->context);
    QObject::connect(impl->widget->engine(), &QQmlEngine::warnings, impl->widget,
                     [impl](const QList<QQmlError>& warnings) {
                         for (const QQmlError& warning : warnings)
                             impl->warnings.append(warning.toString());
                     });
    QObject::connect(impl->widget, &QQuickWidget::statusChanged, impl->widget,
                     [impl](QQuickWidget::Status status) {
                         if (status == QQuickWidget::Ready)
                             qCDebug(lcMovies).noquote() << "movie loaded:" << impl->path;
                     });
    QObject::connect(&impl->context, &MovieContext::commandRaised, &impl->context,
                     [impl](const QString& command, const QString& args) {
                         // A copy: the handler may replace itself.
                         const CommandHandler handler = impl->handler;
                         if (handler) handler(command.toStdString(), args.toStdString());
                     });
}

CShockwaveFlash::~CShockwaveFlash() {
    // The widget goes first: its engine still points at the context.
    delete impl_->widget.data();
}

void CShockwaveFlash::SetMovie(const std::string& path) {
    impl_->path = QString::fromStdString(path);
    if (impl_->loadQueued || !impl_->widget) return;
    impl_->loadQueued = true;
    Impl* impl = impl_.get();
    QTimer::singleShot(0, impl->widget, [impl] { impl->Load(); });
}

void CShockwaveFlash::SetVariable(const std::string& name, const std::string& value) {
    impl_->context.set(QString::fromStdString(name), QString::fromStdString(value));
}

std::string CShockwaveFlash::GetVariable(const std::string& name) {
    return impl_->context.get(QString::fromStdString(name)).toStdString();
}

void CShockwaveFlash::SetCommandHandler(CommandHandler handler) {
    impl_->handler = std::move(handler);
}

QQuickWidget* CShockwaveFlash::Widget() const {
    return impl_->widget;
}

MovieContext& CShockwaveFlash::Context() const {
    return impl_->context;
}

bool CShockwaveFlash::IsLoaded() const {
    const QQuickWidget* widget = impl_->widget;
    return widget && !impl_->loadQueued && widget->status() == QQuickWidget::Ready &&
           widget->rootObject() != nullptr;
}

QString CShockwaveFlash::Errors() const {
    // Until the named movie has been tried, the last movie's errors say nothing about it.
    if (!impl_->widget || impl_->loadQueued) return {};
    QStringList lines;
    for (const QQmlError& error : impl_->widget->errors()) lines.append(error.toString());
    lines.append(impl_->warnings);
    return lines.join(QLatin1Char('\n'));
}

void UseSoftwareQuick() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace zentavo
