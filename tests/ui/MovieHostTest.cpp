// The movie host against real QML movies: load timing, the shared variables and their change
// signals, commands, failed and replaced movies, and the software renderer's picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/UiTestApp.h"
#include "ui/MovieHost.h"

namespace zentavo {
namespace {

using test::EnsureApplication;
using test::MoviePath;
using test::WaitForLoad;

// Runs the movie host against small QML movies and checks both directions of traffic: what the
// program sets must show in the movie, and what the movie writes or raises must come back to the
// program. The fixture gives every test its own window and host; Load names a movie and runs the
// event loop until the outcome is known, after which Movie reads the root object's properties and
// Call invokes its script functions. Most tests load recorder.qml, whose "changes" property logs
// each variable write as name=value; so that order and repeats can be compared as one string.
class MovieHostTest : public ::testing::Test {
  protected:
    // The application must exist before the first fixture object, because window_ is a QWidget
    // member and is built ahead of SetUp.
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override {
        // The picture test relies on this size: its grab must be 200 by 120 and its sample points
        // are fixed positions within it.
        window_.resize(200, 120);
        flash_.Widget()->setGeometry(0, 0, 200, 120);
    }

    // Names the movie, lets the event loop load it and says whether it loaded.
    bool Load(const QString& path) {
        flash_.SetMovie(path.toStdString());
        return WaitForLoad(flash_) && flash_.IsLoaded();
    }

    // A property of the movie's root object, as text.
    QString Movie(const char* property) const {
        // After a failed load there is no root object; the marker text then makes a comparison
        // fail readably instead of dereferencing null.
        QObject* root = flash_.Widget()->rootObject();
        return root ? root->property(property).toString() : QStringLiteral("<no movie>");
    }

    // Calls a script function of the movie's root object.
    void Call(const char* function, const QVariant& first, const QVariant& second) {
        // Untyped QML functions take and return QVariant, so both arguments must be passed as
        // exactly that type. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(QMetaObject::invokeMethod(flash_.Widget()->rootObject(), function,
                                              Q_ARG(QVariant, first), Q_ARG(QVariant, second)));
    }

    QWidget window_;
    // Declared after window_, so it is built with a live parent and destroyed before it.
    CShockwaveFlash flash_{&window_};
};

TEST_F(MovieHostTest, LoadsOnTheEventLoopAfterTheVariablesOfTheSameStep) {
    EXPECT_EQ(flash_.Widget()->parentWidget(), &window_);
    EXPECT_EQ(flash_.Widget()->resizeMode(), QQuickWidget::SizeRootObjectToView);

    // SetMovie only names the movie; loading waits for the event loop. The variable set below,
    // before control returns to the loop, is therefore already there when the movie starts.
    flash_.SetMovie(MoviePath("recorder.qml").toStdString());
    EXPECT_FALSE(flash_.IsLoaded());
    flash_.SetVariable("_root.greeting", "hello");
    ASSERT_TRUE(WaitForLoad(flash_));
    ASSERT_TRUE(flash_.IsLoaded()) << flash_.Errors().toStdString();

    EXPECT_EQ(Movie("seenAtStart"), "hello");
    // Written by the movie itself while starting, so this checks the way back; the next line shows
    // that a name never set reads as empty.
    EXPECT_EQ(flash_.GetVariable("copiedAtStart"), "hello");
    EXPECT_EQ(flash_.GetVariable("never.set"), "");
}

TEST_F(MovieHostTest, EveryWriteIsToldInOrder) {
    ASSERT_TRUE(Load(MoviePath("recorder.qml")));
    // The spy is attached after the load, so writes made while the movie starts don't count. The
    // log may already hold those, hence the "before" prefix.
    QSignalSpy spy(&flash_.Context(), &MovieContext::variableChanged);
    const QString before = Movie("changes");

    // Set and cleared in one step, as the program does with "Ripping Completed".
    const std::vector<std::string> values = {"A", "Ripping Completed", "", ""};
    // No events are processed between the write and the check, so the binding must update within
    // SetVariable itself.
    for (const std::string& value : values) {
        flash_.SetVariable("_root.progresstxt", value);
        EXPECT_EQ(Movie("progress").toStdString(), value);
    }

    EXPECT_EQ(Movie("changes"), before +
                                    "_root.progresstxt=A;_root.progresstxt=Ripping Completed;"
                                    "_root.progresstxt=;_root.progresstxt=;");
    // Four writes give four signals, although the last one sets "" over "": an unchanged value is
    // still announced. The count is asserted first because the loop indexes values by it.
    ASSERT_EQ(spy.count(), static_cast<int>(values.size()));
    for (int i = 0; i < spy.count(); ++i) {
        EXPECT_EQ(spy.at(i).at(0).toString(), "_root.progresstxt");
        EXPECT_EQ(spy.at(i).at(1).toString().toStdString(), values[static_cast<size_t>(i)]);
    }
}

TEST_F(MovieHostTest, MovieWritesReachTheProgramAndTheMoviesListeners) {
    ASSERT_TRUE(Load(MoviePath("recorder.qml")));
    struct Case {
        const char* function;
        QVariant value;
        const char* expected;
    };
    const Case cases[] = {
        {"write", QStringLiteral("ripping"), "ripping"},
        {"writeVars", QStringLiteral("50%"), "50%"},
        {"write", 7, "7"},  // values are always text
        {"writeVars", 12.5, "12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.expected);
        // Read anew in each round, as the log keeps growing across the cases.
        const QString before = Movie("changes");
        Call(c.function, QStringLiteral("_root.progresstxt"), c.value);
        EXPECT_EQ(flash_.GetVariable("_root.progresstxt"), c.expected);
        EXPECT_EQ(Movie("changes"), before + "_root.progresstxt=" + c.expected + ";");
        EXPECT_EQ(Movie("progress"), c.expected);
    }
}

TEST_F(MovieHostTest, BindingsOnVarsFollowTheVariables) {
    ASSERT_TRUE(Load(MoviePath("recorder.qml")));
    // The movie read "later" before anyone set it; the read made the key, the set must still
    // reach the binding.
    EXPECT_EQ(Movie("later"), "");
    EXPECT_EQ(flash_.GetVariable("later"), "");
    flash_.SetVariable("later", "now");
    EXPECT_EQ(Movie("later"), "now");

    auto* vars = qobject_cast<QQmlPropertyMap*>(flash_.Context().vars());
    ASSERT_NE(vars, nullptr);
    flash_.SetVariable("_root.progresstxt", "Encoding 3 of 9");
    EXPECT_EQ(Movie("progress"), "Encoding 3 of 9");
    EXPECT_EQ(vars->value("_root.progresstxt").toString(), "Encoding 3 of 9");

    // A name the map keeps for itself is still a variable, just not in vars.
    const QString before = Movie("changes");
    flash_.SetVariable("keys", "F1");
    EXPECT_EQ(flash_.GetVariable("keys"), "F1");
    EXPECT_EQ(Movie("changes"), before + "keys=F1;");
}

TEST_F(MovieHostTest, CommandsReachTheHandlerAsRaised) {
    ASSERT_TRUE(Load(MoviePath("recorder.qml")));
    std::vector<std::pair<std::string, std::string>> received;
    flash_.SetCommandHandler([&](const std::string& command, const std::string& args) {
        received.emplace_back(command, args);
    });
    // The accented letters and backslashes check that the text survives the trip from UTF-8 to
    // QString and back.
    const std::vector<std::pair<std::string, std::string>> raised = {
        {"StartRip", ""},
        {"close", "now"},  // the window compares without regard to case
        {"OpenFile", "C:\\Converted Videos\\Été, vol. 2.mkv"},
    };
    for (const auto& [command, args] : raised)
        Call("raise", QString::fromStdString(command), QString::fromStdString(args));
    // Comparing whole vectors also catches a command that is lost, doubled or out of order.
    EXPECT_EQ(received, raised);
}

TEST_F(MovieHostTest, AMovieThatFailsLeavesTheWidgetEmptyAndSaysWhy) {
    struct Case {
        QString path;
        const char* why;
    };
    // Each movie fails for a different reason, and the text is only a fragment to be found in
    // Errors(); "syntax-error.qml:7" also pins the reported line.
    const Case cases[] = {
        {MoviePath("does-not-exist.swf"), "No such file"},
        {MoviePath("syntax-error.qml"), "syntax-error.qml:7"},
        {MoviePath("unknown-type.qml"), "Rectangel is not a type"},
        {MoviePath("required-property.qml"), "title"},
        {MoviePath("not-an-item.qml"), "root object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_FALSE(Load(c.path));
        EXPECT_FALSE(flash_.IsLoaded());
        EXPECT_TRUE(flash_.Errors().contains(QLatin1String(c.why)))
            << flash_.Errors().toStdString();
        ASSERT_NE(flash_.Widget(), nullptr);
        // From the second case on, a good movie was loaded just before, so a null root also proves
        // that the failed load removed it.
        EXPECT_EQ(flash_.Widget()->rootObject(), nullptr);
        // The same host takes a good movie after a bad one.
        EXPECT_TRUE(Load(MoviePath("recorder.qml"))) << flash_.Errors().toStdString();
        EXPECT_TRUE(flash_.Errors().isEmpty()) << flash_.Errors().toStdString();
    }
}

TEST_F(MovieHostTest, AScriptErrorAfterCreationIsReportedButTheMovieStays) {
    // Loaded and free of errors are separate states: here Load succeeds while Errors() has text.
    EXPECT_TRUE(Load(MoviePath("throws.qml")));
    EXPECT_TRUE(flash_.Errors().contains(QLatin1String("undefinedFunction")))
        << flash_.Errors().toStdString();
}

TEST_F(MovieHostTest, AMovieFileIsReadAgainAtEveryLoad) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One path serves all three rounds, so a component cached by its URL would still report
    // version "1" in the second round.
    const QString path = folder.filePath(QStringLiteral("zentavo.swf"));
    for (const char* version : {"1", "2", "3"}) {
        SCOPED_TRACE(version);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            QByteArray("import QtQuick\nItem { Component.onCompleted: movie.set(\"version\", \"") +
            version + "\") }\n");
        // Closing flushes the text to disk before the movie is read.
        file.close();
        ASSERT_TRUE(Load(path)) << flash_.Errors().toStdString();
        EXPECT_EQ(flash_.GetVariable("version"), version);
    }
}

TEST_F(MovieHostTest, TheSoftwareRendererPaintsTheMovie) {
    ASSERT_TRUE(Load(MoviePath("recorder.qml")));
    window_.show();
    const QImage picture = flash_.Widget()->grab().toImage();
    EXPECT_EQ(flash_.Widget()->quickWindow()->rendererInterface()->graphicsApi(),
              QSGRendererInterface::Software);
    // Must hold before the pixel reads below, which would otherwise fall outside the picture or on
    // other items.
    ASSERT_EQ(picture.size(), QSize(200, 120));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor("#2060c0"));
    EXPECT_EQ(picture.pixelColor(40, 40), QColor("#e02020"));
    // The text's white glyphs lie in the box right of the red square.
    int white = 0;
    for (int y = 20; y < 50; ++y)
        for (int x = 80; x < 200; ++x)
            if (picture.pixelColor(x, y) == QColor(Qt::white)) ++white;
    // Only pure white counts, so blended glyph edges are left out. The box has 120 x 30 = 3600
    // pixels, and the low bar of 20 leaves room for different fonts.
    EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace zentavo
