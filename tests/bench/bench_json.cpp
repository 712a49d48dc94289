// Outside JSON objects with many members, each within the size caps of its path: the host's user
// info (a host line of at most 1 MiB), the development-mode login answer and the save file at
// start-up (read, then written once). Each must be done well within a frame's budget, whatever
// the member count: the parse refuses an object wider than any real message before building
// it, and builds the rest in time linear in their size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "game/ui/SaveManager.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoSystem.h"

namespace {

// `members` members "k<i>":0 after `head` (which holds the real members, comma-ended): 80k of
// them make about 900 KB.
std::string WideObject(const std::string& head, long members) {
    std::string text = "{" + head;
    for (long i = 0; i < members; ++i) {
        if (i) text += ',';
        text += "\"k" + std::to_string(i) + "\":0";
    }
    return text + "}";
}

std::string Size(const std::string& text) {
    return std::to_string(text.size() / 1024) + " KiB";
}

void BM_UserInfoWithManyKeys(benchmark::State& state) {
    engine::log().set_level(spdlog::level::off);
    const std::string text = WideObject(
        R"("fake":false,"environment":{"isOversea":true,"deviceCountry":"us"},"token":"t",)",
        state.range(0));
    lumo::LumoSystem system;
    for (auto _ : state) {
        lumo::LumoAppEnvironment::Reset();
        system.NativeSetUserInfo(text);
    }
    state.SetLabel(Size(text));
}
BENCHMARK(BM_UserInfoWithManyKeys)
    ->Arg(990)
    ->Arg(80'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_LoginAnswerWithManyKeys(benchmark::State& state) {
    engine::log().set_level(spdlog::level::off);
    const std::string head =
        R"("token":")" + std::string(32, 't') + R"(","mac_key":")" + std::string(32, 'm') + R"(",)";
    const std::string text = WideObject(head, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(lumo::LumoSystem::ApplyLoginResponse(text));
    state.SetLabel(Size(text));
}
BENCHMARK(BM_LoginAnswerWithManyKeys)
    ->Arg(990)
    ->Arg(90'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

class StarSaver : public lumo::ISaver {
  public:
    std::string SaveId() const override { return "game"; }
    engine::Json Save() override { return {{"star_amount", ++stars}}; }
    int stars = 0;
};

// The save file's start-up: the manager reads the file for the game's section, then writes
// it once (as the first pause or quit does). The file holds the game's section and extra
// top-level members, written anew before each run.
void SaveStartUp(benchmark::State& state, const std::string& bytes) {
    engine::log().set_level(spdlog::level::off);
    engine::EngineOptions options;
    options.headless = true;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        state.SkipWithError("no engine");
        return;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("lumo-bench-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    StarSaver saver;
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (!engine::writeFileAtomic(dir / "save.json", bytes, error)) {
            state.SkipWithError("cannot write the save file");
            break;
        }
        engine::GameObject* object = engine->persistentRoot().addChild("Saves");
        auto* saves = object->addComponent<lumo::SaveManager>(dir / "save.json");
        state.ResumeTiming();
        saves->Register(saver);
        benchmark::DoNotOptimize(saves->LoadSave("game"));
        saves->Save();
        state.PauseTiming();
        saves->Unregister(saver);
        saves->skipSave = true;
        std::error_code ec;
        written = std::filesystem::file_size(dir / "save.json", ec);
        object->destroy();
        engine->step();
        state.ResumeTiming();
    }
    state.SetLabel(Size(bytes) + " read, " + std::to_string(written) + " bytes written");
    std::filesystem::remove_all(dir);
}

// Extra members of a few bytes each.
void BM_SaveStartUpWithManyKeys(benchmark::State& state) {
    SaveStartUp(state, WideObject(R"("game":{"star_amount":3},)", state.range(0)));
}
BENCHMARK(BM_SaveStartUpWithManyKeys)
    ->Arg(990)
    ->Arg(90'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Fewer extra members, each a long text: a megabyte that is not the game's.
void BM_SaveStartUpWithLargeExtraSections(benchmark::State& state) {
    std::string text = R"({"game":{"star_amount":3})";
    for (long i = 0; i < state.range(0); ++i)
        text += ",\"extra" + std::to_string(i) + "\":\"" + std::string(1024, 'x') + "\"";
    SaveStartUp(state, text + "}");
}
BENCHMARK(BM_SaveStartUpWithLargeExtraSections)
    ->Arg(990)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A save file of `range` MiB of objects each as wide as the parse takes, in one extra section.
void BM_SaveStartUpOfWideObjects(benchmark::State& state) {
    std::string text = R"({"game":{"star_amount":3},"extra":[)";
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    for (bool first = true; text.size() < bytes - 12'000; first = false)
        text += (first ? "" : ",") + WideObject("", 1'000);
    SaveStartUp(state, text + "]}");
}
BENCHMARK(BM_SaveStartUpOfWideObjects)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A user info of about 1 MiB made of many objects, each as wide as the parse takes.
void BM_UserInfoOfManyWideObjects(benchmark::State& state) {
    engine::log().set_level(spdlog::level::off);
    const long members = state.range(0);
    std::string text = R"({"fake":false,"environment":{"isOversea":true},"extra":[)";
    for (bool first = true; text.size() < (std::size_t{1} << 20) - 12 * std::size_t(members);
         first = false)
        text += (first ? "" : ",") + WideObject("", members);
    text += "]}";
    lumo::LumoSystem system;
    for (auto _ : state) {
        lumo::LumoAppEnvironment::Reset();
        system.NativeSetUserInfo(text);
    }
    state.SetLabel(Size(text));
}
BENCHMARK(BM_UserInfoOfManyWideObjects)->Arg(1'000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
