// Fuzz target: the thirteen stored options, read back into a profile. The input is cut at
// newlines into the stored texts, key by key, and the first part is also the codecs.ini text
// the codec indexes are mapped through.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "settings/PersistedOptions.h"
#include "tests/support/FakeSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentavo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> stored;
    std::size_t at = 0;
    for (const PersistedKey& key : PersistedKeys) {
        if (at > text.size()) break;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        stored[std::string(key.name)] = std::string(text.substr(at, end - at));
        at = end + 1;
    }
    test::FakeSettingsStore store(stored);
    const CCodecDefinitions codecs = CCodecDefinitions::Parse(text);
    CEncodingProfile profile;
    CPersistedOptions(store).LoadPersistedProfile(profile, codecs);
    (void)ContainerOutput(profile);
    return 0;
}
