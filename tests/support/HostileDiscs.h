// Disc folders whose tables claim far more than their bytes hold, each small: the cases a
// fuzzer found that made a load take minutes or gigabytes. The regression tests load them
// through the catalogue; the benchmark times whole discinfo runs of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zentavo::test {

struct HostileDisc {
    std::string name;
    std::string why;
    // File name in VIDEO_TS -> bytes; a VOB is a size only (its bytes are never read).
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, std::uint64_t> vobs;
};

std::vector<HostileDisc> HostileDiscs();

// One of them by name; throws when there is none.
HostileDisc HostileDiscNamed(const std::string& name);

}  // namespace zentavo::test
