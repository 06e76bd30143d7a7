#pragma once
// The reminder sound: a short two-note chime computed here, so no sound file
// is shipped. 16-bit signed mono samples.

#include <cstdint>
#include <vector>

namespace lanshan::notify {

inline constexpr int kChimeSampleRate = 22050;

// About 0.7 s: a higher note, then a lower one, each a bell-like tone that
// fades out; it starts and ends at silence, so it never clicks.
std::vector<std::int16_t> ChimeSamples();

} // namespace lanshan::notify
