// DVD playback time decoding.
#include "ifo/Bytes.h"

namespace zentavo {

namespace {
// The digits are not checked: a nibble above 9 still counts its face value.
int Bcd(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}
}  // namespace

double BcdTimeToSeconds(const std::uint8_t* p) {
    const double rate = (p[3] >> 6) == 1 ? 25.0 : 30000.0 / 1001.0;
    const int hours = Bcd(p[0]);
    const int minutes = Bcd(p[1]);
    const int seconds = Bcd(p[2]);
    const int frames = Bcd(static_cast<std::uint8_t>(p[3] & 0x3F));
    return hours * 3600.0 + minutes * 60.0 + seconds + frames / rate;
}

}  // namespace zentavo
