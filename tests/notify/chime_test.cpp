#include "core/notify/chime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lanshan::notify {
namespace {

TEST(Chime, AShortSoundThatStartsAndEndsInSilence) {
  const std::vector<std::int16_t> samples = ChimeSamples();
  // Between half a second and a second.
  EXPECT_GT(samples.size(), static_cast<std::size_t>(kChimeSampleRate / 2));
  EXPECT_LT(samples.size(), static_cast<std::size_t>(kChimeSampleRate));
  EXPECT_EQ(samples.front(), 0);
  EXPECT_LE(std::abs(samples.back()), 8);
  const auto loudest = std::max_element(samples.begin(), samples.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  // Clearly audible, never clipped.
  EXPECT_GT(std::abs(*loudest), 8000);
  EXPECT_LT(std::abs(*loudest), 32767);
}

TEST(Chime, TheSecondNoteArrivesAfterTheFirstFades) {
  const std::vector<std::int16_t> samples = ChimeSamples();
  auto peakAround = [&](double seconds) {
    const auto from = static_cast<std::size_t>(seconds * kChimeSampleRate);
    int peak = 0;
    for (std::size_t i = from; i < from + 200 && i < samples.size(); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
  };
  EXPECT_GT(peakAround(0.23), peakAround(0.20)); // the lower note strikes
  EXPECT_LT(peakAround(0.65), peakAround(0.25)); // and fades again
}

} // namespace
} // namespace lanshan::notify
