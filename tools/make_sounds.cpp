// Writes the game's sound effects and music loops as small WAV files (22050 Hz, 16-bit mono),
// synthesised from sine waves and noise, the same bytes on every run.
//   make_sounds [OUTPUT_DIR]   (default: content/audio)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Each sound is a function from time in seconds to a sample value of roughly -1 to 1. Render
// samples that function into a vector, main gathers the vectors in a list, and WriteWav turns them
// into 16-bit files once everything has been rendered. Plucked or pulsed notes are built from Note
// for pitch and Envelope for loudness, with Play mixing whole melodies. The noisy sounds draw from
// one shared generator, so adding, moving or resizing one changes the samples of the noisy sounds
// after it.
constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

// A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. The low
// 8 bits are dropped, and the remaining 24 are scaled to at least -1 and just under 1: a state of
// 0x80000000 gives 0.
struct Noise {
    uint32_t state = 12345;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1 << 24) * 2 - 1;
    }
};

// Calls f once per sample in rising time order, which stateful functions using noise depend on. A
// fractional sample count is cut off: 0.25 s is 5512.5 samples and yields 5512.
std::vector<double> Render(double seconds, const std::function<double(double)>& f) {
    std::vector<double> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = f(static_cast<double>(i) / kRate);
    return out;
}

double Note(double t, double freq) {
    return std::sin(kTau * freq * t);
}
// Rises linearly from 0 to 1 over attack, then falls to about 37% of its level in every further
// decay seconds. Starting at 0 avoids a click at the onset.
double Envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Copies the value in memory order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    // Clamping comes before scaling because mixes may exceed 1: a sum of 1.3 would become 41600,
    // which does not fit in 16 bits.
    for (double s : samples)
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32000))));
    // Stream errors stick, so a failed open still shows here after the skipped writes.
    return static_cast<bool>(out);
}

// A melody of (frequency, start, length) notes.
struct Tone {
    double freq, start, length;
};
double Play(const std::vector<Tone>& tones, double t, double decay) {
    double s = 0;
    // Notes ring for 0.3 s past their length, so neighbours overlap and add up. In the win melody,
    // three notes sound at t = 0.4.
    for (const Tone& n : tones)
        if (t >= n.start && t < n.start + n.length + 0.3) {
            double u = t - n.start;
            s += (Note(u, n.freq) + 0.3 * Note(u, 2 * n.freq)) * Envelope(u, 0.01, decay) * 0.35;
        }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/audio";
    std::filesystem::create_directories(dir);
    Noise noise;
    struct Sound {
        const char* name;
        std::vector<double> samples;
    };
    std::vector<Sound> sounds;
    // The pitch drops faster than the formula suggests: the phase is 140t - 200t², so the heard
    // frequency is 140 - 400t, from 140 Hz down to about 40 Hz.
    sounds.push_back({"shot", Render(0.25, [&](double t) {
                          return (0.6 * noise.Next() * std::exp(-t / 0.03) +
                                  0.7 * Note(t, 140 - 200 * t) * std::exp(-t / 0.08));
                      })});
    sounds.push_back({"impact", Render(0.3, [&](double t) {
                          return 0.8 * noise.Next() * std::exp(-t / 0.05) +
                                 0.6 * Note(t, 70) * std::exp(-t / 0.12);
                      })});
    sounds.push_back(
        {"click", Render(0.05, [&](double t) { return 0.6 * Note(t, 1800) * std::exp(-t / 0.008); })});
    sounds.push_back(
        {"countdown", Render(0.2, [&](double t) { return 0.5 * Note(t, 880) * Envelope(t, 0.005, 0.06); })});
    sounds.push_back(
        {"win", Render(1.2, [&](double t) {
             return Play({{523.3, 0, 0.15}, {659.3, 0.15, 0.15}, {784.0, 0.3, 0.15}, {1046.5, 0.45, 0.5}}, t,
                         0.25);
         })});
    sounds.push_back(
        {"fail", Render(1.2, [&](double t) {
             return Play({{392.0, 0, 0.2}, {370.0, 0.2, 0.2}, {349.2, 0.4, 0.2}, {261.6, 0.6, 0.5}}, t, 0.3);
         })});
    // Four bars of two seconds' worth at 120 beats a minute: bass and chord pulses; the loop
    // point falls where every note has died away.
    const double roots[4] = {110.0, 87.31, 130.81, 98.0};
    sounds.push_back({"music", Render(4.0, [&](double t) {
                          // Each bar lasts one second here: t = 2.6 gives bar 2, root 130.81 and u
                          // = 0.6.
                          int bar = static_cast<int>(t);
                          double u = t - bar, root = roots[bar % 4];
                          double beat = std::fmod(t, 0.25);
                          double bass = 0.35 * Note(t, root) * Envelope(std::fmod(t, 0.5), 0.01, 0.2);
                          // The ratios are equal-tempered steps an octave above the root: 2.5198
                          // is 2 * 2^(4/12), a major third, and 2.9966 is 2 * 2^(7/12), a fifth.
                          double chord =
                              0.12 * (Note(t, root * 2) + Note(t, root * 2.5198) + Note(t, root * 2.9966)) *
                              Envelope(beat, 0.005, 0.06);
                          // Full level until the last 20 ms, then a straight ramp to zero, which
                          // hides the jump in phase when the root changes.
                          double fade = std::min(1.0, (1 - u) * 50);  // end each bar cleanly
                          return (bass + chord) * fade;
                      })});
    // A loop per mode, each with its own key, pace and texture. Every bar ends cleanly, so the
    // last sample leads back into the first.
    struct Loop {
        const char* name;
        std::vector<double> roots;  // one bar each
        double bar;                 // seconds
        int steps;                  // arpeggio steps a bar (0: chord pulses)
        double hats;                // loudness of the noise hi-hat on the off-beats
    };
    const Loop loops[] = {
        {"music_default", {110.0, 87.31, 130.81, 98.0}, 2.0, 0, 0.05},
        {"music_endless", {146.83, 116.54, 130.81, 110.0, 146.83, 116.54, 174.61, 164.81}, 1.5, 12, 0.08},
        {"music_simulator", {98.0, 98.0, 123.47, 87.31}, 2.4, 8, 0.0},
    };
    for (const Loop& l : loops) {
        double length = l.bar * static_cast<double>(l.roots.size());
        sounds.push_back(
            {l.name, Render(length, [&](double t) {
                 int bar = static_cast<int>(t / l.bar);
                 double u = t - bar * l.bar, root = l.roots[static_cast<size_t>(bar) % l.roots.size()];
                 double beat = l.bar / 4, pulse = std::fmod(u, beat / 2);
                 double bass = 0.32 * Note(t, root) * Envelope(std::fmod(u, beat), 0.01, beat * 0.6);
                 double upper = 0;
                 if (l.steps > 0) {
                     // Up and down the chord: root, third, fifth, octave.
                     const double ratios[4] = {2, 2.3784, 2.9966, 4};
                     double step = l.bar / l.steps;
                     // Six positions make one sweep, with k = 4 and 5 folding back to 2 and 1, so
                     // idx runs 0, 1, 2, 3, 2, 1. Twelve steps fit two sweeps; eight break off
                     // after 0, 1, and the next bar starts again at 0.
                     int k = static_cast<int>(u / step) % 6;
                     int idx = k < 4 ? k : 6 - k;
                     upper =
                         0.14 * Note(t, root * ratios[idx]) * Envelope(std::fmod(u, step), 0.004, step * 0.5);
                 } else {
                     upper = 0.12 * (Note(t, root * 2) + Note(t, root * 2.5198) + Note(t, root * 2.9966)) *
                             Envelope(pulse, 0.005, 0.06);
                 }
                 // Opens for 30 ms halfway through each beat: with a 2 s bar, at u = 0.25, 0.75,
                 // 1.25 and 1.75. Noise is drawn even when hats is 0, so a silent hat still
                 // advances the shared generator.
                 double hat = std::fmod(u + beat / 2, beat) < 0.03 ? l.hats * noise.Next() : 0;
                 double fade = std::min(1.0, (l.bar - u) * 50);
                 return (bass + upper + hat) * fade;
             })});
    }
    // The first failure ends the run with status 1, leaving the files already written in place.
    for (const Sound& s : sounds) {
        std::string path = dir + "/" + s.name + ".wav";
        if (!WriteWav(path, s.samples)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s (%.2f s)\n", path.c_str(), static_cast<double>(s.samples.size()) / kRate);
    }
    return 0;
}
