#pragma once
// Where the game keeps its persistent data (the save file and the preferences database).

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The data directory: `explicitDir` when non-empty, else $XDG_DATA_HOME/lumo (an absolute
/// $XDG_DATA_HOME only), else $HOME/.local/share/lumo. Creates it with its parents when missing.
/// nullopt and a one-line `error` naming the directory when it cannot be created or is not a
/// writable directory.
std::optional<std::filesystem::path> resolveDataDir(const std::string& explicitDir,
                                                    std::string& error);

}  // namespace engine
