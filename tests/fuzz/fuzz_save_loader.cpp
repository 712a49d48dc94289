// Feeds arbitrary bytes to the save file loader, as a damaged or hand-edited save.json could:
// the loader must return without crashing, what it accepts must survive being written back,
// and the section readers must take any value. The level flow's reader must also be stable: the
// section it writes back reads again to the same section.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/Json.h"
#include "game/flow/GameManager.h"
#include "game/ui/SaveManager.h"
#include "game/ui/SoundManager.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto content = lumo::SaveManager::ParseSaveFile(bytes, error);
    if (!content) {
        require(!error.empty());
        return 0;
    }
    require(content->is_object());
    // Every section reader takes whatever the file holds under its id, or any other member.
    if (auto it = content->find(lumo::SoundManager::kSaveId); it != content->end())
        (void)lumo::SoundManager::FromJson(*it);
    for (const auto& item : content->items()) (void)lumo::SoundManager::FromJson(item.value());
    for (const auto& item : content->items()) {
        lumo::GameManager flow;
        flow.LoadSection(&item.value());
        const engine::Json section = flow.Save();
        lumo::GameManager again;
        again.LoadSection(&section);
        require(engine::toCompactJson(again.Save()) == engine::toCompactJson(section));
    }

    // The manager writes back what it loaded (sections without a saver are kept): that must load
    // again to the same content.
    const std::string written = engine::toCompactJson(*content);
    const auto again = lumo::SaveManager::ParseSaveFile(written, error);
    require(again.has_value());
    require(engine::toCompactJson(*again) == written);
    return 0;
}
