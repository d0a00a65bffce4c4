// File services the core reads a disc through. Paths are the program's own letter paths
// ("D:\VIDEO_TS\vts_01_0.ifo"); the implementation maps them to native files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentavo {

// One file opened for reading. Seek and Read failures at the platform level show up as short
// reads; callers never see an exception.
class IFile {
  public:
    virtual ~IFile() = default;
    virtual std::uint64_t GetLength() = 0;
    virtual bool Seek(std::uint64_t offset) = 0;
    // Reads up to size bytes into buffer and returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    virtual void Close() = 0;
};

struct FoundFile {
    std::string name;    // the entry's own name as stored, without folder
    std::uint64_t size;  // 0 for a folder
    bool isFolder;
};

class IFileSystem {
  public:
    virtual ~IFileSystem() = default;
    // First entry, in name order, matching a path whose components may hold '*' and '?'.
    // Every component is matched without regard to case.
    virtual std::optional<FoundFile> FindFirst(const std::string& pattern) = 0;
    // Opens an existing file for reading (name matched without regard to case); null on failure.
    virtual std::unique_ptr<IFile> OpenRead(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) { return FindFirst(path).has_value(); }

    // Between BeginScan and EndScan the caller reads a disc and takes its folders to stay as
    // they are, so an implementation may reuse what it learnt of them. Scans may nest.
    virtual void BeginScan() {}
    virtual void EndScan() {}
};

// Holds a scan open for the length of a scope.
class FileScan {
  public:
    explicit FileScan(IFileSystem& files) : files_(files) { files_.BeginScan(); }
    ~FileScan() { files_.EndScan(); }
    FileScan(const FileScan&) = delete;
    FileScan& operator=(const FileScan&) = delete;

  private:
    IFileSystem& files_;
};

}  // namespace zentavo
