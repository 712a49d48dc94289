// lumo-sounds: synthesizes the game's sound effects and music loop as WAV files.
//
//   lumo-sounds write --out assets/sounds    writes every sound
//   lumo-sounds check --out assets/sounds    exits 1 when a shipped file differs from the tool's

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/lumo-sounds/Synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Synthesizes the game's sounds"};
    // Exactly one subcommand must be given, so past the parse, "not write" can only mean check.
    app.require_subcommand(1);
    std::string out = "assets/sounds";
    CLI::App* write = app.add_subcommand("write", "write every sound as <name>.wav");
    write->add_option("--out", out, "folder of the sounds")->capture_default_str();
    CLI::App* check = app.add_subcommand("check", "compare the shipped sounds with the tool's");
    check->add_option("--out", out, "folder of the sounds")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Both subcommands start from this same rendering, which is why check can compare whole files
    // byte for byte.
    const auto sounds = lumo::sounds::RenderAll();
    if (*write) {
        std::error_code ec;
        // The error code is not read here: a folder that cannot be made shows up as the first file
        // failing to open.
        fs::create_directories(out, ec);
        size_t total = 0;
        for (const auto& sound : sounds) {
            const std::string bytes = lumo::sounds::EncodeWav(sound.samples);
            const fs::path path = fs::path(out) / (sound.name + ".wav");
            std::ofstream file(path, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // A stream that failed to open stays failed through write, so one test covers both
            // cases.
            if (!file) {
                std::fprintf(stderr, "error: cannot write %s\n", path.c_str());
                return 1;
            }
            total += bytes.size();
            // The sizes follow from the samples, two bytes each after a 44-byte header: a connect
            // sound of 0.38 s has 8379 samples and takes 16802 bytes.
            std::printf("%-16s %6.2f s %8zu bytes\n", sound.name.c_str(),
                        sound.samples.size() / double(lumo::sounds::kSampleRate), bytes.size());
        }
        std::printf("%zu sounds, %zu bytes in %s\n", sounds.size(), total, out.c_str());
        return 0;
    }
    int differing = 0;
    for (const auto& sound : sounds) {
        const fs::path path = fs::path(out) / (sound.name + ".wav");
        std::ifstream file(path, std::ios::binary);
        std::ostringstream shipped;
        shipped << file.rdbuf();
        // A missing file counts as differing. The loop then goes on, so one run names each file
        // that needs writing again; other files in the folder are not looked at.
        if (!file || shipped.str() != lumo::sounds::EncodeWav(sound.samples)) {
            std::fprintf(stderr, "%s differs from the tool's output\n", path.c_str());
            ++differing;
        }
    }
    if (differing) return 1;
    std::printf("%zu sounds match\n", sounds.size());
    return 0;
}
