#include "sdk/rewards/LumoGameUtils.h"

#include "engine/core/Engine.h"

namespace lumo {
namespace {

struct LevelSource {
    std::function<int()> currentLevel = [] { return 0; };
    std::optional<int> override;
};

LevelSource& source() {
    static LevelSource s;
    return s;
}

}  // namespace

int LumoGameUtils::RenumberLevel(int level) {
    if (level >= 51 && level <= 650) return level + 100;
    if (level >= 651 && level <= 700) return level - 600;
    if (level >= 701 && level <= 900) return level + 50;
    if (level >= 901 && level <= 950) return level - 800;
    return level;
}

int LumoGameUtils::GetLevelPlaying() {
    if (source().override) return *source().override;
    return RenumberLevel(source().currentLevel ? source().currentLevel() : 0);
}

void LumoGameUtils::SetCurrentLevelSource(std::function<int()> currentLevel) {
    source().currentLevel = std::move(currentLevel);
}

void LumoGameUtils::SetLevelPlayingOverride(std::optional<int> playingLevel) {
    source().override = playingLevel;
}

int LumoGameUtils::GetTimeSpanSub(DateTime last, DateTime next) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(next - last).count());
}

LumoGameUtils::DateTime LumoGameUtils::Now() {
    if (engine::Engine* e = engine::Engine::current()) return e->clock().utcNow();
    return std::chrono::system_clock::now();
}

}  // namespace lumo
