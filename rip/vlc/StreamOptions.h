// The disc's own attributes put into the engine's chain at the adapter's edge, where the chain
// text the planner forms cannot carry them: each audio stream's language, and a picture size
// that keeps the disc's shape.
#pragma once

#include <string>

#include "rip/vlc/DiscAttributes.h"

namespace zentavo {

// The stream output stages that give each audio stream of the disc its IFO language, each
// followed by ':', to stand in front of the transcoder; empty when none is known. libvlc's
// demuxer numbers the streams it makes from 0 in the order it meets them, and a stage names
// a stream by that number alone.
std::string LanguageStages(const DiscAttributes& attributes);

// option (a media option of the item) with the disc's attributes: the language stages in front
// of a ":sout=#transcode{" chain, and the transcoder's width and height when the chain scales
// the picture. Any other option comes back unchanged.
std::string WithDiscAttributes(const std::string& option, const DiscAttributes& attributes);

}  // namespace zentavo
