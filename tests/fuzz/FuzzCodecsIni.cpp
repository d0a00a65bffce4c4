// Fuzz target: the codecs.ini reader, and every container's codec lists read from it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/ChoiceTables.h"
#include "settings/CodecDefinitions.h"

// The results are thrown away: a run fails only by crashing or by tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentavo;
    const CCodecDefinitions codecs =
        CCodecDefinitions::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Starts one below the table and ends one past it, so container numbers out of range are tried
    // as well.
    for (std::int32_t container = -1; container <= std::int32_t(ContainerTable.size());
         ++container) {
        const ContainerCodecs lists = codecs.ReadContainer(container);
        // The last index is too large even for 64 bits.
        for (const char* index : {"0", "1", "7", "99999999999999999999"}) {
            (void)CodecAt(lists.videoCodecs, index);
            (void)CodecAt(lists.audioCodecs, index);
        }
    }
    return 0;
}
