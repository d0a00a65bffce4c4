// Block sources for the disc stream's tests: title sets held in memory, and a wrapper that
// breaks any source at a block, as a VOB cut short there would.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "vob/BlockSource.h"

namespace zentavo::test {

// The VOB blocks of each title set, in memory. Counts what it is asked for, so that a test can
// see how much was read.
class FakeBlockSource final : public IBlockSource {
  public:
    // Title sets and their bytes (whole blocks; a last partial block is never read).
    using TitleSets = std::map<unsigned, std::vector<std::uint8_t>>;
    explicit FakeBlockSource(TitleSets sets) : sets_(std::move(sets)) {}

    bool OpenTitleSet(unsigned titleSet) override {
        const auto found = sets_.find(titleSet);
        open_ = found == sets_.end() ? nullptr : &found->second;
        ++opened;
        return open_ != nullptr;
    }
    std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) override {
        if (!open_) return 0;
        const std::size_t held = open_->size() / kBlockSize;
        const std::size_t read = sector < held ? std::min(count, held - sector) : 0;
        if (read == 0) return 0;
        std::memcpy(out, open_->data() + std::size_t(sector) * kBlockSize, read * kBlockSize);
        blocksRead += read;
        return read;
    }
    void Close() override { open_ = nullptr; }

    std::size_t blocksRead = 0;
    int opened = 0;

  private:
    TitleSets sets_;
    const std::vector<std::uint8_t>* open_ = nullptr;
};

// Any block source whose title set's VOBs end at a block: reads at or past it come back short,
// as they do from a file cut there.
class CutBlockSource final : public IBlockSource {
  public:
    CutBlockSource(std::unique_ptr<IBlockSource> inner, unsigned titleSet, std::uint32_t cutAt)
        : inner_(std::move(inner)), titleSet_(titleSet), cutAt_(cutAt) {}

    // A decorator for the engine adapter's disc reader.
    static BlockSourceDecorator At(unsigned titleSet, std::uint32_t cutAt) {
        return [titleSet, cutAt](std::unique_ptr<IBlockSource> inner) {
            return std::make_unique<CutBlockSource>(std::move(inner), titleSet, cutAt);
        };
    }

    bool OpenTitleSet(unsigned titleSet) override {
        cut_ = titleSet == titleSet_;
        return inner_->OpenTitleSet(titleSet);
    }
    std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) override {
        if (cut_) {
            if (sector >= cutAt_) return 0;
            count = std::min<std::size_t>(count, cutAt_ - sector);
        }
        return inner_->ReadBlocks(sector, count, out);
    }
    void Close() override {
        cut_ = false;
        inner_->Close();
    }

  private:
    std::unique_ptr<IBlockSource> inner_;
    unsigned titleSet_;
    std::uint32_t cutAt_;
    bool cut_ = false;
};

// Any block source whose reads hold at a block of one title set until the test lets them go
// on: a fault point that stops the disc reader where the test chooses, however far ahead of the
// conversion it reads. The first read that reaches the block waits; the others pass.
class HeldBlockSource final : public IBlockSource {
  public:
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;

        // On the test's thread: until the reader waits at the block (false if it never came).
        bool AwaitReached(std::chrono::seconds guard) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, guard, [this] { return reached; });
        }
        void Release() {
            {
                const std::lock_guard lock(mutex);
                released = true;
            }
            changed.notify_all();
        }
    };

    HeldBlockSource(std::unique_ptr<IBlockSource> inner, unsigned titleSet, std::uint32_t holdAt,
                    std::shared_ptr<Hold> hold)
        : inner_(std::move(inner)), titleSet_(titleSet), holdAt_(holdAt), hold_(std::move(hold)) {}

    bool OpenTitleSet(unsigned titleSet) override {
        held_ = titleSet == titleSet_;
        return inner_->OpenTitleSet(titleSet);
    }
    std::size_t ReadBlocks(std::uint32_t sector, std::size_t count, std::uint8_t* out) override {
        if (held_ && sector + count > holdAt_) {
            std::unique_lock lock(hold_->mutex);
            if (!hold_->reached) {
                hold_->reached = true;
                hold_->changed.notify_all();
                hold_->changed.wait(lock, [this] { return hold_->released; });
            }
        }
        return inner_->ReadBlocks(sector, count, out);
    }
    void Close() override {
        held_ = false;
        inner_->Close();
    }

  private:
    std::unique_ptr<IBlockSource> inner_;
    unsigned titleSet_;
    std::uint32_t holdAt_;
    std::shared_ptr<Hold> hold_;
    bool held_ = false;
};

}  // namespace zentavo::test
