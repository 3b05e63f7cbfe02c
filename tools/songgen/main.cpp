// songgen: renders each stage's song and chart from its pattern file.
//   songgen OUT_DIR FILE.song...   writes OUT_DIR/stageN.wav and OUT_DIR/stageN.chart.json
//   songgen --voices OUT_DIR        writes the speech bubbles' voices OUT_DIR/speak1.wav,
//   speak2.wav
#include <cstdio>
#include <exception>
#include <string>

#include "Arranger.h"
#include "ChartBuilder.h"
#include "OutputFiles.h"
#include "PatternParser.h"
#include "Synthesizer.h"
#include "Timeline.h"
#include "VoiceSynth.h"

namespace {

// Parses one pattern file, arranges it, then derives both the audio and the chart from that same
// arrangement, so their timing shares one source. Errors are thrown to main, which reports them.
void Generate(const std::string& patternFile, const std::string& outDir) {
    using namespace songgen;
    const SongDefinition song = PatternParser::ParseFile(patternFile);
    // The stage number names both output files, so a song without a positive one is rejected
    // before any rendering.
    if (song.stage < 1) throw ParseError(patternFile + ": missing \"stage N\"");
    const Arrangement arrangement = Arranger::Arrange(song);
    const auto pcm = Synthesizer::Render(song, arrangement);
    // The samples are interleaved stereo, two per frame: 96000 samples make 48000 frames, one
    // second at 48 kHz.
    const int64_t frames = static_cast<int64_t>(pcm.size() / 2);
    const Chart chart = ChartBuilder::Build(song, arrangement, frames);
    const std::string stem = "stage" + std::to_string(song.stage);
    OutputFiles::WriteWav(outDir + "/" + stem + ".wav", pcm);
    // The chart is given the bare WAV name, without outDir, unlike the paths the files are written
    // to.
    OutputFiles::WriteChart(outDir + "/" + stem + ".chart.json", song, chart, stem + ".wav");
    const double seconds = static_cast<double>(frames) / kSampleRate;
    std::printf("songgen: %s \"%s\" %d BPM, %.1f s, %zu notes (%.2f per second)\n", stem.c_str(),
                song.title.c_str(), song.tempo, seconds, chart.notes.size(),
                chart.notes.size() / seconds);
}

void GenerateVoices(const std::string& outDir) {
    // The number picks the syllable and also seeds its consonant noise.
    for (int n = 1; n <= 2; ++n)
        songgen::OutputFiles::WriteWav(outDir + "/speak" + std::to_string(n) + ".wav",
                                       songgen::VoiceSynth::Syllable(n));
    songgen::OutputFiles::WriteWav(outDir + "/cry.wav", songgen::VoiceSynth::Cry());
    songgen::OutputFiles::WriteWav(outDir + "/aww.wav", songgen::VoiceSynth::Aww());
    songgen::OutputFiles::WriteWav(outDir + "/applause.wav", songgen::VoiceSynth::Applause());
    std::printf("songgen: voices speak1.wav, speak2.wav, cry.wav, aww.wav, applause.wav\n");
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name, so both modes need two further arguments.
    if (argc < 3) {
        std::fprintf(stderr, "usage: songgen OUT_DIR FILE.song...\n");
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--voices") {
            GenerateVoices(argv[2]);
            return 0;
        }
        // Songs run in argument order, and the first exception skips the rest. Files with the same
        // stage number share output paths.
        for (int i = 2; i < argc; ++i) Generate(argv[i], argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "songgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
