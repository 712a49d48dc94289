// lumo-replay: a headless driver of the board for QA and tests, kept for its users; its hint,
// undo, reset and state are the automation driver's board commands (`lumo --level FILE
// --headless --script -` takes them as `board hint`, ... and answers in the driver's format).
//
//   lumo-replay LEVEL_FILE [--data-dir DIR] [--playing-level N] [--start-cell R,C] [--seed N]
//
// Reads commands from standard input, one a line:
//   down R C [ID]   pointer ID (default 1) presses at the centre of cell R,C
//   drag R C [ID]   pointer ID drags to the centre of cell R,C
//   up [ID]         pointer ID is released where it is
//   hint | undo | reset
//   wait SECONDS    advances the game clock (whole frames of 1/60 s)
//   state           prints the board as one JSON line
// A cell outside the board is a pointer off the board. Empty lines and lines starting with '#'
// are skipped. Standard output gets one JSON line per event as it happens:
//   {"event":"ActiveLevelCompleted","data":[moves]}
//   {"sound":"lineBroken"}  {"sound":"connect","index":k}
//   {"call":"gameLogEvent","args":["custom_click_undobtn",""]}   (every host call; the replay
//                                                                 runs as if hosted)
// and, for `state`:
//   {"lines":[[[r,c],...],...],"connected":[true,...],"cut":[[r,c],...],"moves":N,
//    "linesText":"1/3","fillText":"40%","fillTip":false,"undo":true,"complete":false}
// where each line lists its positions from its start dot and "connected" holds one flag per
// line. The level starts with the tool, at time 0 of the game clock; presses are ignored once
// the level is complete, as in the game. Logs go to standard error.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "app/lumo/SingleLevelPlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/flow/GameEventManager.h"
#include "game/screens/PuzzleAutomation.h"
#include "sdk/base/HostLine.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace {

using lumo::CellPos;

// Standard output, flushed once per command that wrote something.
class Output {
  public:
    void Line(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        pending_ = true;
    }
    void EndCommand() {
        if (pending_) std::fflush(stdout);
        pending_ = false;
    }

  private:
    bool pending_ = false;
};

Output& out() {
    static Output o;
    return o;
}

// Prints every host call as its host-protocol line. Calls waiting for a result get an id but
// no answer: the replay has no host.
class PrintingHostTransport final : public lumo::HostTransport {
  public:
    void call(const std::string& method, const std::vector<lumo::HostArg>& args) override {
        out().Line(lumo::HostLine::EncodeCall(method, args));
    }
    void callForResult(const std::string& method, const std::vector<lumo::HostArg>& args,
                       ResultHandler) override {
        out().Line(lumo::HostLine::EncodeCall(method, args, nextId_++));
    }

  private:
    int64_t nextId_ = 1;
};

std::optional<CellPos> ParseCell(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    try {
        size_t used = 0;
        const int r = std::stoi(text.substr(0, comma), &used);
        if (used != comma) return std::nullopt;
        const std::string colText = text.substr(comma + 1);
        const int c = std::stoi(colText, &used);
        if (used != colText.size()) return std::nullopt;
        return CellPos(r, c);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

class Replay {
  public:
    Replay(engine::Engine& engine, lumo::SingleLevelPlay& play) : engine_(engine), play_(play) {}

    // Runs one command; false, with `error` set, when the line is not a command.
    bool Run(const std::string& line, std::string& error) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command.empty() || command[0] == '#') return true;
        std::vector<std::string> args;
        for (std::string a; in >> a;) args.push_back(a);
        auto number = [&](size_t i, long long& value) {
            try {
                size_t used = 0;
                value = std::stoll(args.at(i), &used);
                return used == args[i].size();
            } catch (const std::exception&) {
                return false;
            }
        };
        if (command == "down" || command == "drag") {
            long long r = 0, c = 0, id = 1;
            if (args.size() < 2 || args.size() > 3 || !number(0, r) || !number(1, c) ||
                (args.size() == 3 && !number(2, id))) {
                error = command + " takes R C [ID]";
                return false;
            }
            const engine::Vec2 at =
                play_.grid->CellCenter(CellPos(static_cast<int>(r), static_cast<int>(c)));
            last_[static_cast<int>(id)] = at;
            Pointer(command == "down" ? engine::PointerPhase::Down : engine::PointerPhase::Move,
                    static_cast<int>(id), at);
            return true;
        }
        if (command == "up") {
            long long id = 1;
            if (args.size() > 1 || (args.size() == 1 && !number(0, id))) {
                error = "up takes [ID]";
                return false;
            }
            Pointer(engine::PointerPhase::Up, static_cast<int>(id), last_[static_cast<int>(id)]);
            return true;
        }
        if (!args.empty() && command != "wait") {
            error = command + " takes no arguments";
            return false;
        }
        if (command == "hint" || command == "undo" || command == "reset" || command == "state") {
            // The automation driver's board commands; the state line is `board state`'s answer.
            const auto result = lumo::BoardCommand({{command}, ""});
            if (result.isError()) {
                error = result.message();
                return false;
            }
            if (command == "state") out().Line(engine::toCompactJson(result.fields()));
        } else if (command == "wait") {
            double seconds = 0;
            try {
                size_t used = 0;
                seconds = args.size() == 1 ? std::stod(args[0], &used) : -1;
                if (args.size() == 1 && used != args[0].size()) seconds = -1;
            } catch (const std::exception&) {
                seconds = -1;
            }
            if (!(seconds >= 0) || seconds > 3600) {
                error = "wait takes SECONDS (0 to an hour)";
                return false;
            }
            const auto frames = static_cast<long long>(std::ceil(seconds * 60.0 - 1e-9));
            for (long long i = 0; i < frames; ++i) engine_.step();
        } else {
            error = "unknown command " + command;
            return false;
        }
        return true;
    }

  private:
    // Delivers a pointer event through the engine's input at once, as a frame would.
    void Pointer(engine::PointerPhase phase, int id, engine::Vec2 at) {
        engine_.input().injectPointer(phase, id, at);
        engine_.input().dispatch(engine_);
    }

    engine::Engine& engine_;
    lumo::SingleLevelPlay& play_;
    std::map<int, engine::Vec2> last_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays a level on the board headless, driven by commands on standard input."};
    std::string levelFile;
    std::string dataDir;
    int playingLevel = 1;
    std::string startCell;
    uint64_t seed = 1;
    app.add_option("LEVEL_FILE", levelFile, "The level file")->required();
    app.add_option("--data-dir", dataDir, "Persistent data directory (default: none, in memory)");
    app.add_option("--playing-level", playingLevel,
                   "The playing level number (0: the guide level)");
    app.add_option("--start-cell", startCell, "The guide level's start cell, R,C");
    app.add_option("--seed", seed, "Seed of the random choices (hints)");
    CLI11_PARSE(app, argc, argv);

    std::ifstream file(levelFile, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "lumo-replay: cannot read %s\n", levelFile.c_str());
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<CellPos> guideStart;
    if (!startCell.empty() && !(guideStart = ParseCell(startCell))) {
        std::fprintf(stderr, "lumo-replay: --start-cell takes R,C\n");
        return 2;
    }

    engine::EngineOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = dataDir;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        std::fprintf(stderr, "lumo-replay: %s\n", error.c_str());
        return 1;
    }
    lumo::LumoAppInteraction::Configure(lumo::RunMode::Hosted, lumo::HostPlatform::Android,
                                        std::make_shared<PrintingHostTransport>());
    lumo::LumoGameUtils::SetLevelPlayingOverride(playingLevel);

    lumo::SingleLevelPlay* play = nullptr;
    engine->scenes().registerScene(1, "Replay", [&](engine::Scene& scene) {
        play = lumo::SingleLevelPlay::Create(scene.root(), {1000, 1000});
    });
    engine->scenes().loadSceneNow(1);
    if (guideStart) play->grid->hooks.guideStartCell = [cell = *guideStart] { return cell; };
    play->audio->onSoundPlayed = [](lumo::LumoAudio::Sound sound, int index) {
        switch (sound) {
            case lumo::LumoAudio::Sound::LineBroken:
                out().Line(R"({"sound":"lineBroken"})");
                break;
            case lumo::LumoAudio::Sound::Connect:
                out().Line(R"({"sound":"connect","index":)" + std::to_string(index) + "}");
                break;
            case lumo::LumoAudio::Sound::CompleteAll:
                out().Line(R"({"sound":"completeAll"})");
                break;
            case lumo::LumoAudio::Sound::BoxReward:
                out().Line(R"({"sound":"boxReward"})");
                break;
        }
    };
    play->onCompleted = [](int moves) {
        out().Line(R"({"event":"ActiveLevelCompleted","data":[)" + std::to_string(moves) + "]}");
    };
    if (!play->StartLevel(text.str(), error)) {
        std::fprintf(stderr, "lumo-replay: %s: %s\n", levelFile.c_str(), error.c_str());
        return 1;
    }
    engine->step();  // the first frame: the game events flow from here on
    out().EndCommand();

    Replay replay(*engine, *play);
    std::string line;
    long long lineNumber = 0;
    int failures = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!replay.Run(line, error)) {
            std::fprintf(stderr, "lumo-replay: line %lld: %s\n", lineNumber, error.c_str());
            ++failures;
        }
        out().EndCommand();
    }
    return failures == 0 ? 0 : 1;
}
