// The runtime folder made where a session set none: private to the user, never through a link,
// and a folder the session named left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/RuntimeFolder.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) a variable for one test and puts it back afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (was_)
            ::setenv(name_, was_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> was_;
};

unsigned Mode(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(RuntimeFolder, TheFallbackLiesInTheTemporaryRootUnderTheUsersNumber) {
    EXPECT_EQ(FallbackRuntimeFolder("/var/tmp/", 1000), "/var/tmp/runtime-1000");
    EXPECT_EQ(FallbackRuntimeFolder("", 0), "/tmp/runtime-0");
}

TEST(RuntimeFolder, WithoutTheVariableAPrivateFolderIsMadeAndNamed) {
    test::TempFolder temp("zentavo-runtime");
    const ScopedVariable tmpdir("TMPDIR", temp.String());
    const ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string expected = FallbackRuntimeFolder(temp.String(), ::getuid());

    EXPECT_EQ(EnsureRuntimeFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(Mode(expected), 0700u);
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), expected);

    // A folder of ours left open to others is closed again; the named one is then left alone.
    ::unsetenv("XDG_RUNTIME_DIR");
    ::chmod(expected.c_str(), 0755);
    EXPECT_EQ(EnsureRuntimeFolder(), expected);
    EXPECT_EQ(Mode(expected), 0700u);
    ::setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(EnsureRuntimeFolder(), "/run/user/4242");
}

TEST(RuntimeFolder, ALinkAtTheFallbacksNameIsNotFollowed) {
    test::TempFolder temp("zentavo-runtime");
    const ScopedVariable tmpdir("TMPDIR", temp.String());
    const ScopedVariable runtime("XDG_RUNTIME_DIR", "");  // empty counts as unset
    fs::create_directory(temp.Path() / "elsewhere");
    fs::create_directory_symlink(temp.Path() / "elsewhere",
                                 FallbackRuntimeFolder(temp.String(), ::getuid()));
    EXPECT_EQ(EnsureRuntimeFolder(), "");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "");
}

}  // namespace
}  // namespace zentavo
