// Recording fakes of the services a rip uses besides the engine, the drive controls and the
// power-off: save dialog, timers, preview window, shell, waits, last error and output files.
// Those that share a CallLog append their calls to it, so a test can check their order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FolderPicker.h"
#include "platform/LastError.h"
#include "platform/OutputFiles.h"
#include "platform/PreviewWindow.h"
#include "platform/SaveDialog.h"
#include "platform/Shell.h"
#include "platform/Sleeper.h"
#include "platform/Timer.h"

namespace zentavo::test {

struct CallLog {
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
};

class FakeSaveDialog final : public ISaveDialog {
  public:
    // Each call takes the next answer; nothing left answers as Cancel.
    std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override {
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<SaveFileRequest> requests;
};

class FakeTimers final : public ITimers {
  public:
    std::uint32_t SetTimer(std::uint32_t id, std::uint32_t periodMs) override {
        if (failSet) return 0;
        running[id] = periodMs;
        ++setCount;
        return id;
    }
    void KillTimer(std::uint32_t id) override { running.erase(id); }
    bool Runs(std::uint32_t id) const { return running.count(id) != 0; }

    std::map<std::uint32_t, std::uint32_t> running;  // id -> period
    int setCount = 0;
    bool failSet = false;
};

class FakePreviewWindow final : public IPreviewWindow {
  public:
    explicit FakePreviewWindow(CallLog* log = nullptr) : log_(log) {}
    bool Create() override {
        Note("preview.Create");
        if (failCreate) return false;
        exists = true;
        visible = false;
        ++created;
        return true;
    }
    bool Exists() const override { return exists; }
    void Show() override {
        Note("preview.Show");
        if (exists) visible = true;
    }
    void Hide() override {
        Note("preview.Hide");
        visible = false;
    }
    void Destroy() override {
        Note("preview.Destroy");
        exists = visible = false;
    }

    bool exists = false;
    bool visible = false;
    int created = 0;
    bool failCreate = false;

  private:
    void Note(const std::string& call) {
        if (log_) log_->Add(call);
    }
    CallLog* log_;
};

class FakeShell final : public IShell {
  public:
    explicit FakeShell(CallLog* log = nullptr) : log_(log) {}
    bool Execute(const std::string& verb, const std::string& path) override {
        if (log_) log_->Add("shell." + verb + " " + path);
        executed.push_back(verb + " " + path);
        return true;
    }
    std::vector<std::string> executed;

  private:
    CallLog* log_;
};

// The folder picker answers as the test scripts it; no answer left is a cancel.
class FakeFolderPicker final : public IFolderPicker {
  public:
    std::optional<std::string> BrowseForFolder(const std::string& title) override {
        titles.push_back(title);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> titles;
};

// A clock that moves only when the test moves it.
class FakeClock final : public IClock {
  public:
    double Seconds() override { return now; }
    double now = 1000;
};

class FakeSleeper final : public ISleeper {
  public:
    explicit FakeSleeper(CallLog* log = nullptr) : log_(log) {}
    void Sleep(std::uint32_t milliseconds) override {
        if (log_) log_->Add("sleep " + std::to_string(milliseconds));
        waits.push_back(milliseconds);
    }
    std::vector<std::uint32_t> waits;

  private:
    CallLog* log_;
};

class FakeLastError final : public ILastError {
  public:
    std::uint32_t Code() override { return code; }
    std::uint32_t code = 0;
};

// Files under letter paths, matched exactly; folders are implied by the files in them unless
// added on their own.
// A file added by its size alone holds that many zero bytes; one added with its bytes holds
// them. A rename to a name listed in failRenameTo fails.
class FakeOutputFiles final : public IOutputFiles {
  public:
    void AddFile(const std::string& path, std::uint64_t size) {
        files[path] = size;
        contents.erase(path);
    }
    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes) {
        files[path] = bytes.size();
        contents[path] = std::move(bytes);
    }
    bool Exists(const std::string& path) override;
    std::optional<std::uint64_t> FileSize(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to, bool replace) override;
    std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                       std::uint64_t offset,
                                                       std::size_t count) override;
    // What video says of the path; nothing for a path it does not name.
    std::optional<bool> HoldsVideo(const std::string& path) override {
        const auto it = video.find(path);
        return it == video.end() ? std::nullopt : std::optional<bool>(it->second);
    }

    std::map<std::string, std::uint64_t> files;
    std::map<std::string, bool> video;  // whether a media file's container holds video
    std::map<std::string, std::vector<std::uint8_t>> contents;
    std::vector<std::string> folders;
    std::vector<std::string> removed;
    std::vector<std::string> renamed;  // "from -> to"
    std::vector<std::string> failRenameTo;
};

}  // namespace zentavo::test
