// The settings window through what a user does, opened from the main window with the real
// settings movie: what it shows on a first run, picking from its drop-downs, OK, Cancel and the
// close button, and what reaches the settings file and the main window's profile.
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantMap>
#include <fstream>
#include <iterator>

#include "platform/qt/QtSettingsStore.h"
#include "settings/ChoiceTables.h"
#include "settings/CodecDefinitions.h"
#include "settings/SettingsChoices.h"
#include "tests/app/AppHarness.h"

namespace zentavo::test {
namespace {

class SettingsDlgTest : public WindowTest {
  protected:
    std::string SettingsVar(const char* name) {
        return window->SettingsWindow().Movie().GetVariable(name);
    }
    // What a fresh start loads from the store the window wrote.
    CEncodingProfile NextStartProfile() {
        std::ifstream in(module.Path() / "codecs.ini");
        const std::string ini{std::istreambuf_iterator<char>(in), {}};
        CEncodingProfile profile;
        CPersistedOptions(*store).LoadPersistedProfile(profile, CCodecDefinitions::Parse(ini));
        return profile;
    }
    static void ExpectSameChoices(CEncodingProfile a, const CEncodingProfile& b) {
        a.video.mux = b.video.mux;  // set by each job, not by the settings
        EXPECT_EQ(a, b);
    }
};

// A drop-down of the movie as the user leaves it: its selection and the text it shows.
struct Shown {
    int index;
    QString text;
    bool operator==(const Shown&) const = default;
};
Shown ShownBy(CShockwaveFlash& movie, const char* indexVariable) {
    QObject* choice = FindItem(movie, indexVariable);
    if (!choice) return {-2, "missing"};
    return {choice->property("currentIndex").toInt(), choice->property("displayText").toString()};
}

TEST_F(SettingsDlgTest, AFirstRunShowsTheDefaultsAndTheListsInOrder) {
    Open();
    InSettingsWindow([&](CSettingsDlg& dialog) {
        EXPECT_EQ(dialog.size(), QSize(359, 416));
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.Movie().Widget()->geometry(), QRect(0, 0, 359, 416));

        const std::pair<const char*, const char*> pushed[] = {
            {"_root.SelectedCodec", "0"},
            {"_root.SelectedBitrate", "3"},
            {"_root.SelectedChannel", "1"},
            {"_root.SelectedRate", "0"},
            {"_root.VSelectedCodec", "0"},
            {"_root.SelectedVBitrate", "2"},
            {"_root.SelectedVChannel", "3"},
            {"_root.SelectedVMethod", "0"},
            {"_root.lockDVD", "1"},
            {"_root.overwriting", "0"},
            {"_root.stutdown", "0"},
            {"_root.output", "0"},
            {"_root.ejectDVD", "0"},
            {"_root.video_method", "MPEG TS|MPEG PS|MPEG1|ASF|MP4|MOV|AVI|OGG"},
            {"_root.video_bitrate", "3072|2048|1024|768|512|384|256|192|128|96|64|32|16"},
            {"_root.video_channel", "0.25|0.5|0.75|1|1.25|1.5|1.75|2"},
            {"_root.audio_bitrate", "512|256|192|128|96|64|32|16"},
            {"_root.audio_channel", "1|2"},
            {"_root.audio_rate", "48000|44100|22500|11250"},
            {"_root.video_codec", "MP1V|H264|MP2V|MP4V|HEVC"},
            {"_root.audio_codec", "MPGA|MP4A|a52|MP3"},
            {"_root.audioSettingFlag", "1"},
            {"_root.videoSettingFlag", "1"},
        };
        // The movie has taken them as they are: its drop-downs show them and wrote nothing.
        for (const auto& [name, value] : pushed) EXPECT_EQ(SettingsVar(name), value) << name;
        CShockwaveFlash& movie = dialog.Movie();
        EXPECT_EQ(ShownBy(movie, "_root.SelectedVMethod"), (Shown{0, "MPEG TS"}));
        EXPECT_EQ(ShownBy(movie, "_root.VSelectedCodec"), (Shown{0, "MPEG-1"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedVBitrate"), (Shown{2, "1024 kb/s"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedVChannel"), (Shown{3, "1 \u00d7"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedCodec"), (Shown{0, "MPEG audio"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedBitrate"), (Shown{3, "128 kb/s"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedRate"), (Shown{0, "48000 Hz"}));
        EXPECT_TRUE(FindItem(movie, "_root.lockDVD")->property("on").toBool());
        EXPECT_FALSE(FindItem(movie, "_root.ejectDVD")->property("on").toBool());

        // No key closes the window as a dialog's keys would; Enter on the movie with no
        // button in focus presses nothing (Esc there is the movie's Cancel).
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            for (QWidget* target : std::initializer_list<QWidget*>{&dialog, movie.Widget()}) {
                if (key == Qt::Key_Escape && target == movie.Widget()) continue;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
            }
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible());

        // The title strip moves the window: with no window manager it follows the mouse.
        ASSERT_TRUE(ClickItem(movie, "Drag"));
        EXPECT_EQ(QWidget::mouseGrabber(), &dialog);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

        ASSERT_TRUE(ClickItem(movie, "ID_FS_Cancel"));
    });
    EXPECT_EQ(Var("_root.disableArea"), "1");
    EXPECT_TRUE(settings.Writes().empty());
}

// Every codec the shipped codecs.ini offers shows by a name people know, never only as its code
// (MP3 and the like are known by their code).
TEST_F(SettingsDlgTest, EveryShippedCodecHasAName) {
    std::ifstream in(module.Path() / "codecs.ini");
    const std::string ini{std::istreambuf_iterator<char>(in), {}};
    const CCodecDefinitions codecs = CCodecDefinitions::Parse(ini);
    Open();
    InSettingsWindow([&](CSettingsDlg& dialog) {
        const QVariantMap names =
            dialog.Movie().Widget()->rootObject()->property("codecNames").toMap();
        std::size_t seen = 0;
        for (std::size_t i = 0; i < ContainerTable.size(); ++i) {
            const ContainerCodecs lists = codecs.ReadContainer(static_cast<std::int32_t>(i));
            for (const auto* list : {&lists.videoCodecs, &lists.audioCodecs})
                for (const std::string& code : *list) {
                    ++seen;
                    EXPECT_FALSE(names.value(QString::fromStdString(code)).toString().isEmpty())
                        << code;
                }
        }
        EXPECT_GT(seen, 0u);
        // The shown text is the name; the code stays what the lists and the index hold.
        Pick(dialog.Movie(), "_root.SelectedCodec", 2);
        EXPECT_EQ(ShownBy(dialog.Movie(), "_root.SelectedCodec"), (Shown{2, "AC-3"}));
        EXPECT_EQ(SettingsVar("_root.SelectedCodec"), "2");
        EXPECT_EQ(SettingsVar("_root.audio_codec"), "MPGA|MP4A|a52|MP3");
        ASSERT_TRUE(ClickItem(dialog.Movie(), "ID_FS_Cancel"));
    });
}

TEST_F(SettingsDlgTest, PickingAContainerResetsBothCodecsAndOkHandsTheChoicesOver) {
    settings.WriteText("video_codec", "2");
    settings.WriteText("audio_codec", "3");
    CRipperDlg& w = Open();
    InSettingsWindow([&](CSettingsDlg& dialog) {
        CShockwaveFlash& movie = dialog.Movie();
        EXPECT_EQ(ShownBy(movie, "_root.VSelectedCodec"), (Shown{2, "MPEG-2"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedCodec"), (Shown{3, "MP3"}));

        // AVI: its lists arrive and both codecs go back to their first entries, though MP2V
        // and MP3 are in the new lists too.
        Pick(movie, "_root.SelectedVMethod", 6);
        EXPECT_EQ(SettingsVar("_root.SelectedVMethod"), "6");
        EXPECT_EQ(SettingsVar("_root.video_codec"), "MP4V|H264|DIV3|DIV2|MP2V|MP1V|WMV2|WMV1");
        EXPECT_EQ(SettingsVar("_root.audio_codec"), "MP3|MPGA|a52|s16l");
        EXPECT_EQ(SettingsVar("_root.VSelectedCodec"), "0");
        EXPECT_EQ(SettingsVar("_root.SelectedCodec"), "0");
        EXPECT_EQ(ShownBy(movie, "_root.VSelectedCodec"), (Shown{0, "MPEG-4"}));
        EXPECT_EQ(ShownBy(movie, "_root.SelectedCodec"), (Shown{0, "MP3"}));

        // The video codec with the mouse: the drop-down opens on a click, and a click on an
        // entry picks it and closes it.
        ASSERT_TRUE(ClickItem(movie, "_root.VSelectedCodec"));
        ASSERT_TRUE(ProcessEventsUntil([&] { return FindItem(movie, "_root.VSelectedCodec#2"); },
                                       std::chrono::seconds(10)));
        ASSERT_TRUE(ClickItem(movie, "_root.VSelectedCodec#2"));
        QObject* popup =
            FindItem(movie, "_root.VSelectedCodec")->property("popup").value<QObject*>();
        EXPECT_TRUE(ProcessEventsUntil([&] { return !popup->property("visible").toBool(); },
                                       std::chrono::seconds(10)));
        Pick(movie, "_root.SelectedRate", 1);
        Pick(movie, "_root.SelectedVChannel", 0);
        EXPECT_EQ(SettingsVar("_root.VSelectedCodec"), "2");
        EXPECT_EQ(SettingsVar("_root.SelectedRate"), "1");
        EXPECT_EQ(SettingsVar("_root.SelectedVChannel"), "0");
        ASSERT_TRUE(ClickItem(movie, "_root.ejectDVD"));
        EXPECT_EQ(SettingsVar("_root.ejectDVD"), "1");
        ASSERT_TRUE(ClickItem(movie, "ID_FS_Ok"));
    });
    EXPECT_EQ(Var("_root.disableArea"), "1");
    const CEncodingProfile& p = w.Profile();
    EXPECT_EQ(p.video.videoMethod, 6);
    EXPECT_EQ(p.video.videoCodec, "div3");
    EXPECT_EQ(p.audio.audioCodec, "mp3");
    EXPECT_EQ(p.audio.sampleRate, 44100);
    EXPECT_EQ(p.video.scale, 0.25);
    EXPECT_EQ(p.options.ejectWhenDone, 1);
    ExpectSameChoices(p, NextStartProfile());

    // The next opening shows what is stored.
    InSettingsWindow([&](CSettingsDlg& dialog) {
        EXPECT_EQ(ShownBy(dialog.Movie(), "_root.SelectedVMethod"), (Shown{6, "AVI"}));
        EXPECT_EQ(ShownBy(dialog.Movie(), "_root.VSelectedCodec"), (Shown{2, "DivX 3"}));
        dialog.OnFSCommand("id_fs_cancel", "");
    });
}

TEST_F(SettingsDlgTest, CancelAndTheCloseButtonStoreAndChangeNothing) {
    for (const char* button : {"ID_FS_Cancel", "ID_FS_Quit"}) {
        SCOPED_TRACE(button);
        CRipperDlg& w = Open();
        const CEncodingProfile before = w.Profile();
        InSettingsWindow([&](CSettingsDlg& dialog) {
            CShockwaveFlash& movie = dialog.Movie();
            Pick(movie, "_root.SelectedVMethod", 4);
            Pick(movie, "_root.SelectedBitrate", 0);
            ASSERT_TRUE(ClickItem(movie, "_root.stutdown"));
            ASSERT_TRUE(ClickItem(movie, button));
        });
        EXPECT_EQ(Var("_root.disableArea"), "1");
        EXPECT_EQ(w.Profile(), before);
        EXPECT_EQ(w.SettingsWindow().Profile(), CEncodingProfile{});
        EXPECT_TRUE(settings.Writes().empty());
        // The next opening shows what is stored, not what was left in the movie.
        InSettingsWindow([&](CSettingsDlg& dialog) {
            EXPECT_EQ(SettingsVar("_root.SelectedVMethod"), "0");
            EXPECT_EQ(SettingsVar("_root.stutdown"), "0");
            EXPECT_EQ(ShownBy(dialog.Movie(), "_root.SelectedBitrate"), (Shown{3, "128 kb/s"}));
            dialog.OnFSCommand("ID_FS_Cancel", "");
        });
        window.reset();
    }
}

TEST_F(SettingsDlgTest, OkStoresTheThirteenValuesInTheSettingsFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    QtSettingsStore real;
    store = &real;
    CRipperDlg& w = Open();
    InSettingsWindow([&](CSettingsDlg& dialog) {
        // As an outside movie of ours reports them: capitals do not set an option, and an
        // index outside its table is stored as reported.
        for (const auto& [name, value] : std::map<std::string, std::string>{
                 {"_root.overwriting", "true"},
                 {"_root.stutdown", "TRUE"},
                 {"_root.output", "1"},
                 {"_root.lockDVD", "false"},
                 {"_root.SelectedVBitrate", "13"},
                 {"_root.SelectedChannel", "0"},
             })
            dialog.Movie().SetVariable(name, value);
        dialog.OnFSCommand("ID_FS_OK", "");
    });
    QSettings file(folder.filePath("Zentavo/Zentavo.conf"), QSettings::IniFormat);
    std::map<std::string, std::string> stored;
    for (const QString& key : file.allKeys())
        stored[key.toStdString()] = file.value(key).toString().toStdString();
    const std::map<std::string, std::string> expected = {
        {"DonotAskWhenOverwriteExistingFiles", "1"},
        {"ShutdownWhenCompelete", "0"},
        {"OpenFolderWhenDone", "1"},
        {"LockDVDWhileRipping", "0"},
        {"EjectDVDWhenDone", "0"},
        {"audio_codec", "0"},
        {"audio_bitrate", "3"},
        {"audio_channel", "0"},
        {"audio_rate", "0"},
        {"video_codec", "0"},
        {"video_bitrate", "13"},
        {"video_scale", "3"},
        {"video_method", "0"},
    };
    EXPECT_EQ(stored, expected);

    const CEncodingProfile& p = w.Profile();
    EXPECT_EQ(p.options.doNotAskOverwrite, 1);
    EXPECT_EQ(p.options.shutdownWhenComplete, 0);
    EXPECT_EQ(p.options.lockDriveWhileRipping, 0);
    EXPECT_EQ(p.video.videoBitrate, 1024);  // outside the table: its default entry
    EXPECT_EQ(p.audio.channels, 1);
    EXPECT_EQ(p.video.videoCodec, "mp1v");  // lower case, as the engine receives it
    ExpectSameChoices(p, NextStartProfile());
    window.reset();
}

}  // namespace
}  // namespace zentavo::test
