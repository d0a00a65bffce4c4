// movieshot: loads a UI movie with a "movie" object of its own, sets its variables, optionally
// hovers, presses or clicks its buttons, renders it offscreen with Qt Quick's software renderer
// and writes the picture as a PNG. The commands the movie raises and the variables it writes are
// printed on standard output.
//
//   QT_QPA_PLATFORM=offscreen movieshot [options] MOVIE OUT.png WIDTH HEIGHT [name=value]...
//
// The name=value pairs are set before the movie loads, as the program does. The steps below run
// after it loaded, in the order given:
//   --then name=value   sets a variable (the movie sees it through variableChanged)
//   --wait MS           lets the movie run for MS milliseconds
//   --click NAME        clicks the item whose objectName is NAME (a button's is its command)
//   --press NAME        holds the mouse button down on it
//   --hover NAME        moves the mouse over it
// Other options:
//   --native-rects      paints the main window's native widgets (labels, title tree, chapter
//                       list) over the picture, hidden while the About panel is open
//   --picture X,Y,W,H   paints a test picture into that rectangle (the preview window's video)
//   --crop X,Y,W,H      keeps only that rectangle of the picture
//   --zoom N            enlarges the picture N times, pixel by pixel, to look at details
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QRect>
#include <QSGRendererInterface>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <vector>

#include "ui/MovieHost.h"

namespace {

struct Step {
    enum class Kind { kSet, kWait, kClick, kPress, kHover };
    Kind kind;
    QString name;
    QString value;
    int ms = 0;
};

struct Options {
    QString movie;
    QString output;
    int width = 0;
    int height = 0;
    std::vector<std::pair<QString, QString>> initial;
    std::vector<Step> steps;
    bool nativeRects = false;
    std::optional<QRect> picture;
    std::optional<QRect> crop;
    int zoom = 1;
};

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

int Usage() {
    Err() << "usage: movieshot [--native-rects] [--picture X,Y,W,H] [--crop X,Y,W,H] [--zoom N]\n"
             "                 [--then name=value] [--wait MS] [--click NAME] [--press NAME]\n"
             "                 [--hover NAME]\n"
             "                 MOVIE OUT.png WIDTH HEIGHT [name=value]...\n";
    Err().flush();
    return 2;
}

bool SplitAssignment(const QString& text, QString* name, QString* value) {
    const qsizetype eq = text.indexOf('=');
    if (eq <= 0) return false;
    *name = text.left(eq);
    *value = text.mid(eq + 1);
    return true;
}

std::optional<QRect> ParseRect(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

std::optional<Options> Parse(const QStringList& args) {
    Options options;
    QStringList positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--native-rects") {
            options.nativeRects = true;
        } else if ((arg == "--picture" || arg == "--crop") && hasValue) {
            const std::optional<QRect> rect = ParseRect(args[++i]);
            if (!rect) return std::nullopt;
            (arg == "--picture" ? options.picture : options.crop) = rect;
        } else if (arg == "--zoom" && hasValue) {
            bool ok = false;
            options.zoom = args[++i].toInt(&ok);
            if (!ok || options.zoom < 1 || options.zoom > 16) return std::nullopt;
        } else if (arg == "--then" && hasValue) {
            Step step{Step::Kind::kSet, {}, {}};
            if (!SplitAssignment(args[++i], &step.name, &step.value)) return std::nullopt;
            options.steps.push_back(step);
        } else if (arg == "--wait" && hasValue) {
            Step step{Step::Kind::kWait, {}, {}};
            bool ok = false;
            step.ms = args[++i].toInt(&ok);
            if (!ok || step.ms < 0) return std::nullopt;
            options.steps.push_back(step);
        } else if ((arg == "--click" || arg == "--press" || arg == "--hover") && hasValue) {
            const Step::Kind kind = arg == "--click"   ? Step::Kind::kClick
                                    : arg == "--press" ? Step::Kind::kPress
                                                       : Step::Kind::kHover;
            options.steps.push_back(Step{kind, args[++i], {}});
        } else if (arg.startsWith("--")) {
            return std::nullopt;
        } else {
            positional << arg;
        }
    }
    if (positional.size() < 4) return std::nullopt;
    options.movie = positional[0];
    options.output = positional[1];
    bool okWidth = false;
    bool okHeight = false;
    options.width = positional[2].toInt(&okWidth);
    options.height = positional[3].toInt(&okHeight);
    if (!okWidth || !okHeight || options.width <= 0 || options.height <= 0) return std::nullopt;
    for (qsizetype i = 4; i < positional.size(); ++i) {
        QString name;
        QString value;
        if (!SplitAssignment(positional[i], &name, &value)) return std::nullopt;
        options.initial.emplace_back(name, value);
    }
    return options;
}

// Lets the event loop run: timers, animations and frames of the movie.
void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem* FindItem(QQuickItem* item, const QString& name) {
    if (item == nullptr) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindItem(child, name)) return found;
    }
    return nullptr;
}

void SendMouse(QQuickView& view, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, pos, view.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

bool RunPointerStep(QQuickView& view, const Step& step) {
    QQuickItem* item = FindItem(view.contentItem(), step.name);
    if (item == nullptr) {
        Err() << "movieshot: no item named " << step.name << '\n';
        return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    SendMouse(view, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    Run(30);
    if (step.kind == Step::Kind::kHover) return true;
    SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Run(30);
    if (step.kind == Step::Kind::kPress) return true;
    SendMouse(view, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    Run(30);
    return true;
}

// Where the movie says the program lays a native widget over it (the main movie names them),
// or else where the main window lays it.
QRect NamedRect(const QObject* movieRoot, const char* name, QRect otherwise) {
    const QVariant value = movieRoot ? movieRoot->property(name) : QVariant();
    return value.isValid() ? value.toRectF().toRect() : otherwise;
}

// The main window's native widgets, where and how the program lays them over its movie.
void PaintNativeWidgets(QImage* image, const QObject* movieRoot) {
    const QColor ground(151, 74, 141);
    const QColor text(255, 204, 0);
    QPainter painter(image);
    QFont font = QGuiApplication::font();
    font.setPixelSize(11);
    painter.setFont(font);

    const auto label = [&](QRect rect, const QString& caption) {
        painter.fillRect(rect, ground);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, caption);
    };
    label(NamedRect(movieRoot, "titlesLabel", QRect(146, 127, 48, 11)), "Titles");
    label(NamedRect(movieRoot, "chaptersLabel", QRect(401, 125, 56, 13)), "Chapters");

    const auto icon = [&](int x, int y, QColor colour) {
        painter.fillRect(QRect(x, y, 12, 12), colour);
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawRect(QRect(x, y, 11, 11));
    };
    const QRect tree = NamedRect(movieRoot, "titleTree", QRect(144, 140, 243, 215));
    painter.fillRect(tree, ground);
    struct Line {
        int depth;
        const char* text;
        QColor colour;
    };
    const Line lines[] = {{0, "Title 1 [3 MB]", QColor(230, 170, 40)},
                          {1, "Program Chain 1", QColor(240, 200, 90)},
                          {2, "Angle 1 [00:00:12]", QColor(120, 170, 220)},
                          {0, "Title 2 [18 MB]", QColor(230, 170, 40)}};
    int y = tree.top() + 4;
    for (const Line& line : lines) {
        const int x = tree.left() + 6 + line.depth * 16;
        icon(x, y + 2, line.colour);
        painter.setPen(text);
        painter.drawText(QRect(x + 18, y, tree.right() - x - 18, 16),
                         Qt::AlignLeft | Qt::AlignVCenter, line.text);
        y += 18;
    }

    const QRect list = NamedRect(movieRoot, "chapterList", QRect(399, 140, 147, 215));
    painter.fillRect(list, ground);
    y = list.top() + 4;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        painter.setPen(Qt::white);
        painter.setBrush(chapter == 1 ? QColor(255, 204, 0) : Qt::transparent);
        painter.drawRect(QRect(list.left() + 6, y + 2, 11, 11));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(text);
        painter.drawText(QRect(list.left() + 24, y, list.width() - 28, 16),
                         Qt::AlignLeft | Qt::AlignVCenter, QString("Chapter %1").arg(chapter));
        y += 18;
    }
}

// A stand-in for the engine's video picture: a sky, a hill and a sun.
void PaintPicture(QImage* image, QRect rect) {
    QPainter painter(image);
    QLinearGradient sky(rect.topLeft(), rect.bottomLeft());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(180, 210, 240));
    painter.fillRect(rect, sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 220, 90));
    painter.drawEllipse(QPointF(rect.left() + rect.width() * 0.7, rect.top() + rect.height() * 0.3),
                        rect.width() * 0.1, rect.width() * 0.1);
    painter.setBrush(QColor(50, 120, 60));
    painter.drawEllipse(
        QPointF(rect.left() + rect.width() * 0.3, rect.bottom() + rect.height() * 0.5),
        rect.width() * 0.9, rect.height() * 0.75);
}

}  // namespace

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const std::optional<Options> parsed = Parse(app.arguments());
    if (!parsed) return Usage();
    const Options& options = *parsed;

    // The program's own movie object; what the movie itself writes and raises is printed.
    zentavo::MovieContext movie;
    for (const auto& [name, value] : options.initial) movie.set(name, value);
    bool programWrites = false;
    QObject::connect(&movie, &zentavo::MovieContext::variableChanged,
                     [&programWrites](const QString& name, const QString& value) {
                         if (programWrites) return;
                         QTextStream out(stdout);
                         out << "set " << name << '=' << value << '\n';
                     });

    bool nativeShown = true;
    QObject::connect(&movie, &zentavo::MovieContext::commandRaised,
                     [&nativeShown](const QString& command, const QString& args) {
                         QTextStream out(stdout);
                         out << "fsCommand " << command << (args.isEmpty() ? "" : " ") << args
                             << '\n';
                         // The program hides its widgets while the movie shows About.
                         if (command.compare("ID_FS_About", Qt::CaseInsensitive) == 0) {
                             nativeShown = false;
                         } else if (command.compare("ID_FS_closeAbout", Qt::CaseInsensitive) == 0) {
                             nativeShown = true;
                         }
                     });

    QQuickView view;
    bool warned = false;
    view.engine()->setOutputWarningsToStandardError(false);
    QObject::connect(view.engine(), &QQmlEngine::warnings, [&warned](const QList<QQmlError>& list) {
        for (const QQmlError& error : list) Err() << "movieshot: " << error.toString() << '\n';
        Err().flush();
        warned = true;
    });
    view.rootContext()->setContextProperty("movie", &movie);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(options.width, options.height);
    view.setSource(QUrl::fromLocalFile(options.movie));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError& error : view.errors()) Err() << error.toString() << '\n';
        Err() << "movieshot: cannot load " << options.movie << '\n';
        Err().flush();
        return 1;
    }
    view.show();
    Run(150);

    for (const Step& step : options.steps) {
        switch (step.kind) {
            case Step::Kind::kSet:
                programWrites = true;
                movie.set(step.name, step.value);
                programWrites = false;
                Run(10);
                break;
            case Step::Kind::kWait:
                Run(step.ms);
                break;
            case Step::Kind::kClick:
            case Step::Kind::kPress:
            case Step::Kind::kHover:
                if (!RunPointerStep(view, step)) return 1;
                break;
        }
    }
    // Let animations of the last step finish before the picture is taken.
    Run(400);

    QImage image = view.grabWindow().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        Err() << "movieshot: the movie rendered nothing\n";
        return 1;
    }
    if (options.nativeRects && nativeShown) PaintNativeWidgets(&image, view.rootObject());
    if (options.picture) PaintPicture(&image, *options.picture);
    if (options.crop) image = image.copy(*options.crop);
    if (options.zoom > 1) {
        image = image.scaled(image.size() * options.zoom, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }
    if (!image.save(options.output, "PNG")) {
        Err() << "movieshot: cannot write " << options.output << '\n';
        return 1;
    }
    Err().flush();
    return warned ? 3 : 0;
}
