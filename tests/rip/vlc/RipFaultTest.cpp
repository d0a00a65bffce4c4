// Whole rips with the real engine while the machine fails under them: a full disk, an output
// folder that cannot be written, a disc that breaks or goes away mid-rip, an engine that cannot
// start and a codec it does not know. Each checks what the user is shown, how often the job is
// tried, how the rip ends and what is left on disk.
//
// Faults that need another user or a mount of their own run the test again in a child process:
// a tmpfs is only ever mounted inside a private mount namespace of that child.
#include <sys/mount.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "rip/vlc/EngineLibraries.h"
#include "tests/rip/vlc/RipEndToEnd.h"
#include "tests/support/FakeBlockSource.h"
#include "tests/support/Process.h"

namespace zentavo::test {
namespace {

constexpr const char* kQuestion = "Error in Ripping. \n\tYes:Try Again No:Finish.?";
// The silent attempts before the question.
constexpr int kAttemptsBeforeTheQuestion = 4;
// The mount namespace of the test that started a child, which the child must not share.
constexpr const char* kParentMountsVariable = "ZENTAVO_TEST_PARENT_MOUNTS";

bool InChild() {
    return std::getenv(kChildHomeVariable) != nullptr;
}

std::string MountNamespace() {
    std::error_code error;
    return fs::read_symlink("/proc/self/ns/mnt", error).string();
}

std::string CurrentTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

// Runs the current test again as a child started through launcher (a program and its arguments
// that end by starting the rest), with home as its home and the given environment; the child
// makes the checks, this process only sees that they held. Returns what the child wrote.
std::string RunAsChild(std::vector<std::string> launcher, const std::string& home,
                       std::vector<std::pair<std::string, std::string>> environment = {},
                       std::string program = fs::read_symlink("/proc/self/exe").string()) {
    environment.emplace_back(kChildHomeVariable, home);
    environment.emplace_back("HOME", home);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    launcher.push_back(std::move(program));
    launcher.push_back("--gtest_filter=" + CurrentTest());
    const ProcessResult child = RunProcess(launcher, ErrorOutput::Merge);
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    EXPECT_EQ(child.exitCode, 0) << child.output;
    // A filter that matched nothing passes too.
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test."), std::string::npos) << child.output;
    return child.output;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Why a child in a private mount namespace cannot be had here, or empty when it can.
std::string NoPrivateMounts() {
    if (::geteuid() != 0) return "mounting a tmpfs needs root";
    if (RunProcess({"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/true"},
                   ErrorOutput::Discard)
            .exitCode != 0)
        return "unshare --mount does not work here";
    return "";
}

const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};

// Why a child as another user cannot be had here, or empty when it can.
std::string NoOtherUser() {
    std::vector<std::string> command = kAsNobody;
    command.push_back("/bin/true");
    if (RunProcess(command, ErrorOutput::Discard).exitCode != 0)
        return "setpriv cannot switch to user 65534 here";
    return "";
}

// What a child run as another user reads: the folders of this run may be closed to it (a home
// of mode 0700, a clone made by mktemp -d), so it gets a folder of its own in the temporary
// folder, with its own copy of this test program and of the disc, and its home inside.
class OtherUsersFolder {
  public:
    OtherUsersFolder() {
        std::string pattern = (fs::temp_directory_path() / "zentavo-child-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder: " << std::strerror(errno);
            return;
        }
        root = pattern;
        program = root / "tests";
        disc = root / "disc" / fs::path(ZENTAVO_RIP_DISC).filename();
        home = root / "home";
        fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
        fs::create_directories(disc.parent_path());
        fs::copy(ZENTAVO_RIP_DISC, disc, fs::copy_options::recursive);
        fs::create_directories(home);
    }
    ~OtherUsersFolder() {
        std::error_code ignored;
        if (!root.empty()) fs::remove_all(root, ignored);
    }
    OtherUsersFolder(const OtherUsersFolder&) = delete;
    OtherUsersFolder& operator=(const OtherUsersFolder&) = delete;

    // Why user 65534 cannot start the copied program, or empty when it can.
    std::string Unreachable() const {
        std::vector<std::string> command = kAsNobody;
        command.insert(command.end(), {"/usr/bin/test", "-x", program.string()});
        if (RunProcess(command, ErrorOutput::Discard).exitCode != 0)
            return "user 65534 cannot reach " + program.string();
        return "";
    }

    fs::path root, program, disc, home;
};

void MakeOwnedByNobody(const fs::path& folder) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
}

// The engine's log lines of this process, as they reach standard error.
std::vector<std::string> engineLog;
QtMessageHandler passedOn = nullptr;

void NoteEngineLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && std::strcmp(context.category, "zentavo.engine") == 0)
        engineLog.push_back(message.toStdString());
    if (passedOn) passedOn(type, context, message);
}

class RipFaults : public RipEndToEnd {
  protected:
    RipFaults() {
        engineLog.clear();
        passedOn = qInstallMessageHandler(&NoteEngineLog);
    }
    ~RipFaults() override { qInstallMessageHandler(passedOn); }
    // The engine's log lines that start with prefix.
    static std::size_t Logged(const std::string& prefix) {
        return static_cast<std::size_t>(
            std::count_if(engineLog.begin(), engineLog.end(),
                          [&](const std::string& line) { return line.starts_with(prefix); }));
    }

    // The rip disc copied where a test may break it; the drive D: reads the copy. The folder
    // keeps the disc's name, which is the volume label and so the output file's name.
    fs::path DiscCopy() {
        const fs::path copy = fs::path(test::FreshFolder("fault-disc-" + CurrentTest())) / "MOVIE";
        fs::copy(ZENTAVO_RIP_DISC, copy, fs::copy_options::recursive);
        drives = DriveNamespace(home, {}, {{'D', copy.string()}});
        return copy;
    }
    // Runs once, at the first progress reading of the rip.
    void OnFirstProgress(std::function<void()> fault) {
        duringRip = [this, fault = std::move(fault), done = false]() mutable {
            if (done || !planner->State().progressSeen) return;
            done = true;
            fault();
            faultInjected = true;
        };
    }
    // A rip whose every attempt fails: four attempts, then the question, answered Finish.
    void RipExpectingTheQuestion() {
        box.answers = {MessageAnswer::No};
        Rip();
        EXPECT_EQ(box.Texts(), std::vector<std::string>{kQuestion});
        EXPECT_EQ(counted.attempts, kAttemptsBeforeTheQuestion);
        // Finish ends the rip the way a finished one ends.
        EXPECT_EQ(History("_root.progresstxt").back(), "");
        EXPECT_FALSE(planner->State().ripActive);
    }
    bool faultInjected = false;

    std::string Output(const std::string& folder = "Converted Videos") const {
        return home + "/" + folder + "/MOVIE.mpg";
    }
    static bool FolderEmpty(const std::string& folder) {
        return fs::is_directory(folder) && fs::is_empty(folder);
    }
};

TEST_F(RipFaults, FullDiskIsAFailedAttemptAndItsTruncatedFileIsRemoved) {
    if (!InChild()) {
        const std::string why = NoPrivateMounts();
        if (!why.empty()) GTEST_SKIP() << "no private mount namespace: " << why;
        const std::string output =
            RunAsChild({"/usr/bin/unshare", "--mount", "--propagation", "private"}, home,
                       {{kParentMountsVariable, MountNamespace()}});
        // The reason reaches standard error once a job, not once a refused block.
        EXPECT_EQ(Count(output,
                        "zentavo.engine: the output could not be written: cannot write: "
                        "No space left on device"),
                  2u * kAttemptsBeforeTheQuestion)
            << output;
        return;
    }
    // Never the machine's own mounts: only a namespace of this process's own takes the tmpfs.
    const char* parentMounts = std::getenv(kParentMountsVariable);
    ASSERT_TRUE(parentMounts && MountNamespace() != parentMounts)
        << "not in a mount namespace of its own";
    struct Case {
        const char* folder;
        const char* size;
    };
    const Case cases[] = {
        {"Full Later", "size=2m"},  // fills a few seconds into the rip
        {"Full Now", "size=4k"},    // no room for the first block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = home + "/" + c.folder;
        fs::create_directories(folder);
        ASSERT_EQ(
            ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, c.size), 0)
            << std::strerror(errno);
        box.shown.clear();
        counted.attempts = 0;
        planner->State().outputFolder = std::string("C:\\") + c.folder;
        RipExpectingTheQuestion();
        // Nothing under the final name or a partial one: what the disk took, if anything, is
        // kept under a name that says it is incomplete.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        for (const std::string& name : left)
            EXPECT_NE(name.find("(incomplete"), std::string::npos) << name;
        EXPECT_LE(left.size(), 1u);
    }
}

TEST_F(RipFaults, ReadOnlyOutputFolderEndsInTheQuestionWithNothingWritten) {
    const std::string folder = home + "/Converted Videos";
    if (!InChild() && ::geteuid() == 0) {
        // Root writes anywhere: the rip runs as a user of no privilege.
        const std::string why = NoOtherUser();
        if (!why.empty()) GTEST_SKIP() << "no other user to rip as: " << why;
        OtherUsersFolder own;
        ASSERT_FALSE(own.root.empty());
        const fs::path childFolder = own.home / "Converted Videos";
        fs::create_directories(childFolder);
        MakeOwnedByNobody(own.root);
        fs::permissions(childFolder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        const std::string unreachable = own.Unreachable();
        if (!unreachable.empty()) GTEST_SKIP() << "no folder another user reaches: " << unreachable;
        const std::string output =
            RunAsChild(kAsNobody, own.home.string(), {{kChildDiscVariable, own.disc.string()}},
                       own.program.string());
        EXPECT_TRUE(FolderEmpty(childFolder.string()));
        EXPECT_EQ(Count(output, ": Permission denied"), std::size_t(kAttemptsBeforeTheQuestion))
            << output;
        return;
    }
    if (!InChild()) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    RipExpectingTheQuestion();
    EXPECT_TRUE(FolderEmpty(folder));
}

// The title set's VOB ends half-way through in the first attempt, and holds nothing in the
// later ones, as a file cut short while the rip runs would. The cut is made in the block source
// the reader reads through, so the reader meets it however far libvlc reads ahead.
TEST_F(RipFaults, VobTruncatedMidRipIsAFailedAttempt) {
    const std::uintmax_t blocks =
        fs::file_size(fs::path(ZENTAVO_RIP_DISC) / "VIDEO_TS" / "VTS_01_1.VOB") / kBlockSize;
    ASSERT_GT(blocks, 2u);
    int opened = 0;
    engine->SetBlockSourceDecorator([&](std::unique_ptr<IBlockSource> disc) {
        const std::uint32_t cut = opened++ == 0 ? std::uint32_t(blocks / 2) : 0;
        return CutBlockSource::At(1, cut)(std::move(disc));
    });
    RipExpectingTheQuestion();
    EXPECT_EQ(opened, kAttemptsBeforeTheQuestion);
    // Once per attempt: the reader's stream stopped short, or there was nothing to read.
    EXPECT_EQ(Logged("the disc could not be read"), std::size_t(kAttemptsBeforeTheQuestion));
    // The later attempts found nothing to read: their empty file goes.
    EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(RipFaults, DiscFolderRenamedMidRipIsJudgedByWhatTheEngineRead) {
    const fs::path disc = DiscCopy();
    // The engine reads on through the files it holds open.
    OnFirstProgress([&] { fs::rename(disc, disc.parent_path() / "GONE"); });
    Rip();
    EXPECT_TRUE(faultInjected);
    EXPECT_TRUE(box.Texts().empty()) << box.Texts().at(0);
    EXPECT_EQ(counted.attempts, 1);
    ExpectProgressRoseToCompletion();
    ExpectStreams(ProbeOutput(Output()), "mpeg1video", "mp2");
    EXPECT_TRUE(engineLog.empty()) << engineLog.front();
}

TEST_F(RipFaults, UnknownVideoCodecIsAFailedAttempt) {
    profile.video.videoCodec = "zzzz";  // as a damaged codecs.ini may offer it
    RipExpectingTheQuestion();
    EXPECT_EQ(Logged("the chain names an encoder or muxer the engine does not have: cannot find "
                     "video encoder"),
              std::size_t(kAttemptsBeforeTheQuestion));
    // Whatever the last attempt wrote holds no picture.
    if (fs::exists(Output())) {
        EXPECT_EQ(ProbeOutput(Output()).Stream("video"), nullptr);
    }
}

// libvlc looks for its plugins beside its core library: a copy of the library in a folder of
// its own is an engine installed without them.
std::string EngineCoreLibrary() {
    // The engine's libraries are loaded on first use; this is where the test finds them.
    if (!LoadedVlc()) return "";
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t at = line.find('/');
        if (at != std::string::npos && line.find("/libvlccore.so") != std::string::npos)
            return line.substr(at);
    }
    return "";
}

TEST_F(RipFaults, EngineThatCannotStartIsReportedOnceAndEndsTheRip) {
    if (!InChild()) {
        const std::string library = EngineCoreLibrary();
        if (library.empty()) GTEST_SKIP() << "libvlccore is not mapped into this process";
        const fs::path lonely = test::FreshFolder("engine-without-plugins");
        // Under the name the loader asks for: libvlccore.so.9, not the file's libvlccore.so.9.x.y.
        const std::string file = fs::path(library).filename().string();
        const std::size_t version = file.find(".so.") + 4;
        fs::copy_file(library, lonely / file.substr(0, file.find('.', version)));
        const std::string output = RunAsChild({}, home, {{"LD_LIBRARY_PATH", lonely.string()}});
        EXPECT_TRUE(FolderEmpty(home + "/Converted Videos"));
        EXPECT_EQ(Count(output, "zentavo.engine: the media engine could not start"), 1u) << output;
        return;
    }
    Rip();
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Error Occur 9001"});
    EXPECT_EQ(counted.attempts, 1);
    const std::vector<std::string> texts = History("_root.progresstxt");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ripping Failed: Error Occur 9001"),
              texts.end());
}

}  // namespace
}  // namespace zentavo::test
