// The hostile discs, built with the IFO builder so that each shows the few bytes that matter.
#include "tests/support/HostileDiscs.h"

#include <cstring>
#include <stdexcept>

#include "base/Format.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo::test {

namespace {

// One chain of 255 cells, all of cell (1, 1), whose programs 0, 2, ... 252 each cover cells 1
// to 254 and whose last program covers all 255: every program visits the cells anew.
PgcSpec OverlappingPrograms(std::uint8_t blockMode = 0) {
    PgcSpec pgc;
    for (int p = 0; p < 255; ++p) pgc.programMap.push_back(p % 2 == 0 ? 1 : 255);
    pgc.cells.resize(255);
    if (blockMode != 0) {
        // Angle blocks of 15 cells: 15 angles.
        for (std::size_t k = 0; k < pgc.cells.size(); ++k) {
            const std::size_t inBlock = k % 15;
            pgc.cells[k].category = static_cast<std::uint8_t>((inBlock == 0    ? 1
                                                               : inBlock == 14 ? 3
                                                                               : 2)
                                                              << 6);
        }
    }
    return pgc;
}

VtsIfo RepeatedChain(const PgcSpec& chain, std::size_t pointers,
                     std::vector<AddressSpec> addresses) {
    VtsIfo ifo;
    ifo.pgcs = {chain};
    ifo.pointers.assign(pointers, 0);
    ifo.addresses = std::move(addresses);
    return ifo;
}

HostileDisc TwentyBytes() {
    HostileDisc disc{"twenty-bytes",
                     "PGCI count and end from the same bytes, its own header read as 1833 chains "
                     "of 107 programs that overflow the cell list",
                     {},
                     {}};
    std::vector<std::uint8_t> ifo(16728, 0);
    std::memcpy(ifo.data(), "DVDVIDEO-VTS", 12);
    ifo[0xCF] = 0x01;
    ifo[0xE3] = 0x03;
    for (std::size_t at : {0x800u, 0x802u, 0x803u, 0x806u}) ifo[at] = 0x6B;
    ifo[0x1160] = 0xC0;
    ifo[0x1807] = 0x96;
    disc.files["VTS_01_0.IFO"] = {};
    disc.files["VTS_02_0.IFO"] = ifo;
    disc.vobs["VTS_01_1.VOB"] = 2048;
    disc.vobs["VTS_02_1.VOB"] = 2048;
    return disc;
}

HostileDisc WithTitleSets(std::string name, std::string why, VtsIfo ifo, int titleSets) {
    HostileDisc disc{std::move(name), std::move(why), {}, {}};
    disc.files["VIDEO_TS.IFO"] = VmgIfo(0xFE, 1, 1);
    const std::vector<std::uint8_t> bytes = ifo.Build();
    for (int n = 1; n <= titleSets; ++n) {
        disc.files[Format("VTS_%02d_0.IFO", n)] = bytes;
        disc.vobs[Format("VTS_%02d_1.VOB", n)] = 1 << 20;
    }
    return disc;
}

}  // namespace

std::vector<HostileDisc> HostileDiscs() {
    // Every cell meets 1000 extents of its own id; the first always matches and takes the
    // last extent to the end of the disc, so the other 999 never match.
    std::vector<AddressSpec> shared = {{1, 1, 0, 0xFFFFFFF0}};
    shared.resize(1000, AddressSpec{1, 1, 5, 6});
    // An extent that ends before it starts never moves the last extent forward: it matches on
    // every visit.
    const std::vector<AddressSpec> inverted(100, AddressSpec{1, 1, 100, 50});
    return {
        TwentyBytes(),
        WithTitleSets("shared-extents",
                      "1000 pointers to one chain of overlapping programs, 1000 extents of one "
                      "cell: a walk of the address table at every cell visit",
                      RepeatedChain(OverlappingPrograms(), 1000, shared), 1),
        WithTitleSets("inverted-extents",
                      "extents that end before they start, matched at every visit: millions of "
                      "pieces",
                      RepeatedChain(OverlappingPrograms(), 100, inverted), 1),
        WithTitleSets("many-angles",
                      "4200 pointers to one chain of 15 angles of 255 programs: millions of "
                      "chapters and a tree of tens of thousands of items",
                      RepeatedChain(OverlappingPrograms(1), 4200, {{1, 1, 0, 9}}), 1),
        WithTitleSets("99-title-sets", "the many-angles title set 99 times over",
                      RepeatedChain(OverlappingPrograms(1), 4200, {{1, 1, 0, 9}}), 99),
    };
}

HostileDisc HostileDiscNamed(const std::string& name) {
    for (HostileDisc& disc : HostileDiscs())
        if (disc.name == name) return disc;
    throw std::invalid_argument("no hostile disc named " + name);
}

}  // namespace zentavo::test
