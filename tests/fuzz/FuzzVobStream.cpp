// Fuzz target: the disc stream's title and cell walk and its clock moved on from title to title,
// over titles and VOB blocks made of the input. Every stream must end, having read no more
// blocks than its titles' cells hold, and read the same bytes again after a rewind; the streams
// the engine's demuxer would number are read from what it hands over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/FuzzInput.h"
#include "tests/support/FakeBlockSource.h"
#include "vob/StreamOrder.h"
#include "vob/VobStream.h"

namespace {

// Reads the stream to its end; aborts once it has read more blocks than bound.
std::vector<std::uint8_t> ReadAll(zentavo::CVobStream& stream,
                                  const zentavo::test::FakeBlockSource& source,
                                  std::uint64_t bound) {
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[5000];
    for (;;) {
        const std::ptrdiff_t n = stream.Read(buffer, sizeof buffer);
        if (n <= 0) break;
        if (std::size_t(n) > sizeof buffer) std::abort();
        out.insert(out.end(), buffer, buffer + n);
        if (source.blocksRead > bound) std::abort();  // reading beyond the cells
    }
    if (source.blocksRead > bound) std::abort();
    if (out.size() > source.blocksRead * zentavo::kBlockSize) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentavo;
    fuzz::VobInput input = fuzz::SplitVobInput(data, size);
    std::vector<VobTitle> titles;
    // Every title's cells, each counted once: what a walk may read at most.
    std::uint64_t bound = 0;
    for (const fuzz::VobTitleEntry& entry : input.titles) {
        VobTitle title;
        title.titleSet = entry.titleSet;
        if (entry.videoFormat <= 3) title.videoFormat = entry.videoFormat;
        title.firstCell = entry.firstCell;
        for (const fuzz::VobTitleEntry::Cell& cell : entry.cells) {
            title.cells.push_back(
                {cell.first, cell.last, (cell.flags & 1) != 0, (cell.flags & 2) != 0});
            if (cell.last >= cell.first) bound += std::uint64_t(cell.last - cell.first) + 1;
        }
        titles.push_back(std::move(title));
    }
    auto owned = std::make_unique<test::FakeBlockSource>(
        test::FakeBlockSource::TitleSets{{1, input.vob}, {2, input.vob}});
    test::FakeBlockSource& source = *owned;
    const std::unique_ptr<CVobStream> stream =
        CVobStream::Open(std::move(titles), std::move(owned));
    if (!stream) return 0;
    source.blocksRead = 0;
    const std::vector<std::uint8_t> first = ReadAll(*stream, source, bound);
    const bool failed = stream->Failed();
    if (stream->Fraction() < 0.0f || stream->Fraction() > 1.0f) std::abort();
    if (!stream->Seek(0)) std::abort();
    source.blocksRead = 0;
    const std::vector<std::uint8_t> again = ReadAll(*stream, source, bound);
    if (again != first || stream->Failed() != failed) std::abort();
    // The demuxer's stream order read from the same bytes: each stream once, each a key the
    // walk can make.
    const std::vector<StreamKey> order = StreamsInDemuxOrder(first.data(), first.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] > 0xBDFF) std::abort();
        for (std::size_t j = 0; j < i; ++j)
            if (order[j] == order[i]) std::abort();
    }
    return 0;
}
