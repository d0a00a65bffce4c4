// What the engine's stream of a disc cannot tell by itself and a disc's tables can: the coded
// size of its picture and the language of each audio stream, from its first title's title set,
// and the order in which the engine's demuxer numbers the disc's streams.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vob/StreamOrder.h"
#include "vob/VobStream.h"

struct dvd_reader_s;

namespace zentavo {

struct DiscPicture {
    unsigned width = 0;
    unsigned height = 0;
    bool wide = false;  // shown at 16:9; else at 4:3
};

struct AudioLanguage {
    StreamKey stream = 0;
    std::string code;  // two lower-case letters, ISO 639-1, as the IFO holds it
};

struct DiscAttributes {
    std::optional<DiscPicture> picture;
    std::vector<AudioLanguage> languages;  // in the IFO's order of audio streams
    // The streams the demuxer meets at the start of the first title, in the order it numbers
    // them; a stream that first comes later is not in it.
    std::vector<StreamKey> streams;
};

// Read through libdvdread from the tables of the first title's title set and from the start of
// its first cell; whatever cannot be read is left out.
DiscAttributes ReadDiscAttributes(dvd_reader_s* dvd, const std::vector<VobTitle>& titles);

}  // namespace zentavo
