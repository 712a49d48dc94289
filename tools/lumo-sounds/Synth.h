#pragma once
// The game's sounds, synthesized: short effects and a music loop as 16-bit mono PCM. Every
// sound is a pure function of its name, so a build makes the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo::sounds {

inline constexpr int kSampleRate = 22050;

/// One sound to write: its file name without extension and its samples (-1..1).
struct Sound {
    std::string name;
    std::vector<float> samples;
};

/// Every sound the game ships, in a fixed order.
std::vector<Sound> RenderAll();

/// `samples` (clamped to -1..1) as a 16-bit mono PCM WAV file at kSampleRate.
std::string EncodeWav(const std::vector<float>& samples);

}  // namespace lumo::sounds
