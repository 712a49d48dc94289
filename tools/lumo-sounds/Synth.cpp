#include "tools/lumo-sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace lumo::sounds {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// A small deterministic noise source; std:: generators differ between libraries.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
    }

  private:
    uint32_t state_;
};

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Adds `voice(t)` into `out` from `start` seconds on for `length` seconds.
template <class Voice>
void Mix(std::vector<float>& out, double start, double length, Voice voice) {
    const int first = Samples(start);
    const int count = Samples(length);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0f);
    for (int i = 0; i < count; ++i) out[first + i] += static_cast<float>(voice(i / kRate));
}

// A soft bell: a few decaying harmonics with a short attack.
double Bell(double t, double hz, double decay) {
    const double attack = std::min(1.0, t / 0.004);
    const double env = attack * std::exp(-t / decay);
    return env * (std::sin(2 * kPi * hz * t) +
                  0.28 * std::sin(2 * kPi * 2 * hz * t) * std::exp(-t / (decay * 0.5)) +
                  0.08 * std::sin(2 * kPi * 3 * hz * t) * std::exp(-t / (decay * 0.3)));
}

// Scales to a peak of `peak` and, unless the sound loops, fades its last milliseconds out.
void Finish(std::vector<float>& s, float peak, bool loops = false) {
    float max = 0.0f;
    for (float v : s) max = std::max(max, std::fabs(v));
    if (max > 0.0f)
        for (float& v : s) v *= peak / max;
    if (loops) return;
    const int tail = std::min<int>(static_cast<int>(s.size()), Samples(0.006));
    for (int i = 0; i < tail; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / tail;
}

std::vector<float> ButtonClick() {
    std::vector<float> s;
    Noise noise(7);
    Mix(s, 0.0, 0.045, [&](double t) {
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.008);
        return env *
               (0.8 * std::sin(2 * kPi * 1400 * t) + 0.25 * noise.next() * std::exp(-t / 0.002));
    });
    Finish(s, 0.45f);
    return s;
}

// Connect sounds climb a major pentatonic scale from C5.
std::vector<float> Connect(int index) {
    static const int kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const double hz = NoteHz(3 + kSteps[index % 10]);  // C5 = A4 + 3 semitones
    std::vector<float> s;
    Mix(s, 0.0, 0.38, [&](double t) { return Bell(t, hz, 0.11); });
    Finish(s, 0.55f);
    return s;
}

std::vector<float> LineBroken() {
    std::vector<float> s;
    Noise noise(11);
    double phase = 0;
    float low = 0;
    Mix(s, 0.0, 0.16, [&](double t) {
        const double hz = 420.0 * std::exp(-t * 9.0) + 110.0;  // a quick drop
        phase += 2 * kPi * hz / kRate;
        low += 0.25f * (noise.next() - low);  // softened noise
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.05);
        return env * (0.75 * std::sin(phase) + 0.35 * low);
    });
    Finish(s, 0.5f);
    return s;
}

// Every pair joined: a quick rising arpeggio.
std::vector<float> LevelComplete() {
    std::vector<float> s;
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i)
        Mix(s, i * 0.075, 0.7, [&](double t) { return Bell(t, NoteHz(notes[i]), 0.22); });
    Finish(s, 0.6f);
    return s;
}

// The complete page: an arpeggio up to a held major chord with a slow shimmer.
std::vector<float> LevelCompleted() {
    std::vector<float> s;
    const int run[] = {-2, 3, 7, 10};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i)
        Mix(s, i * 0.11, 0.6, [&](double t) { return Bell(t, NoteHz(run[i]), 0.18); });
    const int chord[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        const double hz = NoteHz(chord[i]);
        Mix(s, 0.46, 1.3, [&](double t) {
            const double env = std::min(1.0, t / 0.02) * std::exp(-t / 0.45);
            const double shimmer = 1.0 + 0.15 * std::sin(2 * kPi * 5.5 * t);
            return 0.5 * env * shimmer *
                   (std::sin(2 * kPi * hz * t) + 0.2 * std::sin(2 * kPi * 2 * hz * t));
        });
    }
    Finish(s, 0.7f);
    return s;
}

// A box opens: a rising sweep, then sparkles.
std::vector<float> BoxReward() {
    std::vector<float> s;
    double phase = 0;
    Mix(s, 0.0, 0.3, [&](double t) {
        const double hz = 300.0 + 900.0 * (t / 0.3) * (t / 0.3);
        phase += 2 * kPi * hz / kRate;
        const double env = std::sin(kPi * t / 0.3);
        return 0.6 * env * std::sin(phase);
    });
    const int sparkle[] = {22, 27, 31, 34};  // high bell notes
    for (int i = 0; i < 4; ++i)
        Mix(s, 0.26 + i * 0.06, 0.4,
            [&](double t) { return 0.5 * Bell(t, NoteHz(sparkle[i]), 0.09); });
    Finish(s, 0.55f);
    return s;
}

// Cash credited: the two-tone coin.
std::vector<float> Cash() {
    std::vector<float> s;
    auto coin = [](double t, double hz, double decay) {
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        return env * (std::sin(2 * kPi * hz * t) +
                      0.3 * std::sin(2 * kPi * 3 * hz * t));  // a softened square
    };
    Mix(s, 0.0, 0.09, [&](double t) { return coin(t, NoteHz(14), 0.05); });   // B5
    Mix(s, 0.08, 0.38, [&](double t) { return coin(t, NoteHz(19), 0.12); });  // E6
    Finish(s, 0.5f);
    return s;
}

// A gentle loop: C - Am - F - G, two bars each, 80 beats a minute, 24 seconds. Notes that ring
// past the end wrap to the start, so the loop has no seam.
std::vector<float> Music() {
    constexpr double kBeat = 0.75;
    constexpr int kBeats = 32;
    const double length = kBeat * kBeats;
    struct Chord {
        int root;      // bass note, semitones from A4
        int tones[3];  // pad and arpeggio notes
    };
    const Chord chords[] = {
        {-21, {3, 7, 10}},  // C: C5 E5 G5 over C3
        {-24, {0, 3, 7}},   // Am: A4 C5 E5 over A2
        {-28, {-4, 0, 3}},  // F: F4 A4 C5 over F2
        {-26, {-2, 2, 5}},  // G: G4 B4 D5 over G2
    };
    const int total = Samples(length);
    std::vector<float> s(total, 0.0f);
    std::vector<float> voice;
    auto add = [&](double start, double seconds, double gain, auto fn) {
        voice.clear();
        Mix(voice, 0.0, seconds, fn);
        const int first = Samples(start);
        for (size_t i = 0; i < voice.size(); ++i)
            s[(first + i) % total] += static_cast<float>(gain * voice[i]);
    };
    // The arpeggio pattern over eight eighth notes of each bar (indices into the chord tones,
    // 3 = the top tone an octave up).
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const double chordStart = c * 8 * kBeat;
        for (int tone : chord.tones) {
            const double hz = NoteHz(tone - 12);
            add(chordStart, 8 * kBeat + 1.0, 0.10, [&](double t) {
                const double env = std::min(1.0, t / 0.8) *
                                   std::min(1.0, std::max(0.0, (8 * kBeat + 1.0 - t) / 1.2));
                return env *
                       (std::sin(2 * kPi * hz * t) + 0.15 * std::sin(2 * kPi * 2.003 * hz * t));
            });
        }
        for (int bar = 0; bar < 2; ++bar)
            for (int beat : {0, 2}) {
                const double hz = NoteHz(chord.root);
                add(chordStart + (bar * 4 + beat) * kBeat, 1.4, 0.30, [&](double t) {
                    const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.5);
                    return env *
                           (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 2 * hz * t));
                });
            }
        for (int bar = 0; bar < 2; ++bar)
            for (int step = 0; step < 8; ++step) {
                const int which = pattern[step];
                const int tone = which == 3 ? chord.tones[0] + 12 : chord.tones[which];
                const double gain = step == 0 ? 0.22 : 0.16;
                add(chordStart + (bar * 4 + step * 0.5) * kBeat, 1.2, gain,
                    [&](double t) { return Bell(t, NoteHz(tone), 0.3); });
            }
    }
    Finish(s, 0.5f, true);
    return s;
}

}  // namespace

std::vector<Sound> RenderAll() {
    std::vector<Sound> all;
    all.push_back({"button", ButtonClick()});
    for (int i = 0; i < 10; ++i) all.push_back({"connect_" + std::to_string(i), Connect(i)});
    all.push_back({"line_broken", LineBroken()});
    all.push_back({"level_complete", LevelComplete()});
    all.push_back({"level-completed", LevelCompleted()});
    all.push_back({"box_reward", BoxReward()});
    all.push_back({"cash", Cash()});
    all.push_back({"music", Music()});
    return all;
}

std::string EncodeWav(const std::vector<float>& samples) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float v : samples) {
        const double clamped = std::clamp(static_cast<double>(v), -1.0, 1.0);
        const auto sample = static_cast<int16_t>(std::lround(clamped * 32767.0));
        u16(static_cast<uint16_t>(sample));
    }
    return out;
}

}  // namespace lumo::sounds
