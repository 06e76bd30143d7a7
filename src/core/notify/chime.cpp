#include "core/notify/chime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lanshan::notify {

namespace {

struct Note {
  double frequency; // Hz
  double start;     // s
  double length;    // s
};

// E6 then C6, overlapping a little, like a door chime.
constexpr Note kNotes[] = {{1318.51, 0.0, 0.45}, {1046.50, 0.22, 0.48}};
constexpr double kLength = 0.72;
constexpr double kAttack = 0.004;
constexpr double kPeak = 0.45; // of full scale, with room for both notes at once

double NoteAt(const Note& note, double t) {
  const double local = t - note.start;
  if (local < 0 || local >= note.length) return 0;
  const double attack = std::min(1.0, local / kAttack);
  // Falls to about 1 % by the end of the note, then a short ramp to zero.
  const double decay = std::exp(-4.6 * local / note.length);
  const double tail = std::min(1.0, (note.length - local) / 0.02);
  const double phase = 2 * std::numbers::pi * note.frequency * local;
  // The fundamental with a soft octave above it gives the bell colour.
  const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
  return attack * decay * tail * tone / 1.33;
}

} // namespace

std::vector<std::int16_t> ChimeSamples() {
  const auto count = static_cast<std::size_t>(kLength * kChimeSampleRate);
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kChimeSampleRate;
    double value = 0;
    for (const Note& note : kNotes)
      value += NoteAt(note, t);
    value = std::clamp(value * kPeak, -1.0, 1.0);
    samples[i] = static_cast<std::int16_t>(std::lround(value * 32767));
  }
  return samples;
}

} // namespace lanshan::notify
