// Writes the voice messages of the sample world into the objects folder given
// as the only argument, at the keys the sample tasks and feeds name and with
// the lengths they state: a voice of syllables, each a vowel sung on a
// gliding pitch (harmonics of the pitch weighted by the vowel's formants),
// encoded with the codec's own encoder at 4.75 kbit/s in the single-channel
// storage format. The output is the same on every run.
//
//   build/bin/make_voice_samples tests/support/sample/objects
#include <opencore-amrnb/interf_enc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;
constexpr int kFrame = 160; // 20 ms

struct Vowel
{
    double formants[3];
    double widths[3];
};

// a, i, u, e, o.
const Vowel kVowels[] = {
    {{730, 1090, 2440}, {90, 110, 170}},
    {{270, 2290, 3010}, {60, 100, 200}},
    {{300, 870, 2240}, {60, 90, 170}},
    {{530, 1840, 2480}, {70, 100, 160}},
    {{570, 840, 2410}, {80, 90, 170}},
};

// How strongly a vowel passes a frequency: a sum of resonance peaks.
double passes(const Vowel& vowel, double hertz)
{
    double gain = 0.0;
    for (int f = 0; f < 3; ++f) {
        const double away = (hertz - vowel.formants[f]) / vowel.widths[f];
        gain += (f == 0 ? 1.0 : f == 1 ? 0.6 : 0.3) / (1.0 + away * away);
    }
    return gain;
}

// seconds of speech: syllables of 240 ms with 90 ms between them and a
// longer pause every fifth, the pitch gliding down over each phrase.
std::vector<short> speech(int seconds, int voice)
{
    const int total = seconds * kRate;
    std::vector<double> samples(size_t(total), 0.0);
    const int syllable = kRate * 240 / 1000;
    const int gap = kRate * 90 / 1000;
    const double basePitch = voice == 0 ? 120.0 : 165.0;
    int start = kRate / 10;
    for (int index = 0; start + syllable < total - kRate / 10; ++index) {
        const Vowel& vowel = kVowels[(index * 3 + voice) % 5];
        const int inPhrase = index % 5;
        double phase = 0.0;
        for (int n = 0; n < syllable; ++n) {
            const double t = double(n) / syllable;
            const double pitch = basePitch * (1.15 - 0.05 * inPhrase - 0.08 * t);
            phase += 2.0 * M_PI * pitch / kRate;
            double value = 0.0;
            for (int k = 1; k * pitch < 3400.0; ++k)
                value += passes(vowel, k * pitch) / k * std::sin(k * phase);
            const double envelope = std::sin(M_PI * t) * std::sqrt(std::sin(M_PI * t));
            samples[size_t(start + n)] = envelope * value;
        }
        start += syllable + (inPhrase == 4 ? 4 * gap : gap);
    }
    // Loud, with room below full scale.
    double peak = 0.0;
    for (double value : samples)
        peak = std::max(peak, std::abs(value));
    std::vector<short> levels(samples.size(), 0);
    for (size_t i = 0; peak > 0.0 && i < samples.size(); ++i)
        levels[i] = short(std::lround(16000.0 * samples[i] / peak));
    return levels;
}

bool writeVoice(const std::string& path, int seconds, int voice)
{
    struct EncoderExit
    {
        void operator()(void* state) const { Encoder_Interface_exit(state); }
    };
    std::unique_ptr<void, EncoderExit> encoder(Encoder_Interface_init(0)); // no silence frames
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!encoder || !file || std::fwrite("#!AMR\n", 1, 6, file.get()) != 6)
        return false;
    std::vector<short> samples = speech(seconds, voice);
    for (size_t at = 0; at + kFrame <= samples.size(); at += kFrame) {
        unsigned char frame[64];
        const int size = Encoder_Interface_Encode(encoder.get(), MR475, &samples[at], frame, 0);
        if (size <= 0 || std::fwrite(frame, 1, size_t(size), file.get()) != size_t(size))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_voice_samples <objects folder>\n");
        return 2;
    }
    // The key, the length in seconds the sample world states, and the speaker.
    const struct
    {
        const char* key;
        int seconds;
        int voice;
    } voices[] = {
        {"file/ef1b6ea484bc0f0f16bdc944772d497a.amr", 5, 0},  // a task's description
        {"file/94b3197345c85e22ac1cd9d15ba15b21.amr", 3, 1},  // its report
        {"file/aa11bb22cc33dd44ee55ff6677889900.amr", 12, 1}, // the feed's voice task
        {"file/0a1b2c3d4e5f60718293a4b5c6d7e8f9.amr", 8, 0},  // the reply to it
    };
    for (const auto& voice : voices) {
        const std::string path = std::string(argv[1]) + "/" + voice.key;
        if (!writeVoice(path, voice.seconds, voice.voice)) {
            std::fprintf(stderr, "make_voice_samples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
