// The real settings store: QSettings under organisation and application "Zentavo", pointed at
// a temporary folder, written by SaveSettings and read back by a later run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/MemoryViews.h"
#include "platform/qt/QtSettingsStore.h"
#include "settings/PersistedOptions.h"

namespace zentavo {
namespace {

class QtSettingsStoreTest : public testing::Test {
  protected:
    // QSettings paths are global to the process and do not affect objects that already exist, so
    // they are set before a test builds its store. Each test gets a fresh folder, so no saved
    // value leaks into the next one.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    }
    // On Unix the native format puts the file at organisation/application.conf below the user
    // path.
    QString FilePath() const { return folder_.filePath(QStringLiteral("Zentavo/Zentavo.conf")); }

    QTemporaryDir folder_;
};

TEST_F(QtSettingsStoreTest, FirstRunReadsDefaultsAndWritesNothing) {
    QtSettingsStore store;
    CEncodingProfile profile;
    // The codec list is empty, so the values checked below come without any saved choice or codec
    // definition.
    CPersistedOptions(store).LoadPersistedProfile(profile, {});
    EXPECT_EQ(profile.video.videoCodec, "mp1v");
    EXPECT_EQ(profile.audio.audioBitrate, 128);
    EXPECT_EQ(profile.options.lockDriveWhileRipping, 1);
    EXPECT_EQ(store.ReadText("video_scale", "3"), "3");
    // Reading alone must not leave a settings file behind.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(QtSettingsStoreTest, ASettingsPathThatIsNoFileGivesTheDefaultsWithoutHanging) {
    // mkfifo does not create parent folders, so the directory has to be there first.
    QDir().mkpath(folder_.filePath(QStringLiteral("Zentavo")));
    // Opening a FIFO for reading normally blocks until a writer appears, which is how a careless
    // open would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(FilePath()).constData(), 0600), 0);
    ::alarm(20);  // a hang in opening the FIFO becomes a failure
    QtSettingsStore store;
    EXPECT_EQ(store.ReadText("video_scale", "3"), "3");
    store.WriteText("video_scale", "5");
    // The write of "5" is dropped, so the caller's default "3" comes back again.
    EXPECT_EQ(store.ReadText("video_scale", "3"), "3");
    ::alarm(0);
}

TEST_F(QtSettingsStoreTest, SavedChoicesLandInTheFileAndLoadInTheNextRun) {
    MemoryMovieVariables movie;
    movie.SetVariable("_root.stutdown", "true");
    movie.SetVariable("_root.lockDVD", "false");
    movie.SetVariable("_root.SelectedVMethod", "6");
    movie.SetVariable("_root.VSelectedCodec", "1");
    movie.SetVariable("_root.SelectedVChannel", "0");
    movie.SetVariable("_root.SelectedRate", "1");
    {
        // The block ends the first run: its store is destroyed before the file is read, so the
        // checks see what reached the disk.
        QtSettingsStore store;
        CPersistedOptions(store).SaveSettings(movie);
    }

    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // "true" and "false" are stored as 1 and 0. The last two keys are written although the movie
    // never set a variable for them here.
    for (const char* line :
         {"ShutdownWhenCompelete=1", "LockDVDWhileRipping=0", "video_method=6", "video_codec=1",
          "DonotAskWhenOverwriteExistingFiles=0", "audio_codec="}) {
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    }

    QtSettingsStore nextRun;
    CEncodingProfile profile;
    // The stored codec is a position counted from zero: 1 in "DIV3|MP4V" is the second entry,
    // loaded in lower case as "mp4v".
    const auto codecs = CCodecDefinitions::Parse("[AVI]\nvideocodec=DIV3|MP4V\n");
    CPersistedOptions(nextRun).LoadPersistedProfile(profile, codecs);
    EXPECT_EQ(profile.options.shutdownWhenComplete, 1);
    EXPECT_EQ(profile.options.lockDriveWhileRipping, 0);
    EXPECT_EQ(profile.video.videoMethod, 6);
    EXPECT_EQ(profile.video.videoCodec, "mp4v");
    EXPECT_EQ(profile.video.scale, 0.25);
    EXPECT_EQ(profile.audio.sampleRate, 44100);
}

}  // namespace
}  // namespace zentavo
