/*
 * Picks the directory for persistent data from the argument or the environment, makes it absolute,
 * creates it when missing and checks its permissions, so that a bad location is reported here
 * rather than by a later write.
 */
#include "engine/storage/DataDir.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// An unset or empty variable counts as absent.
const char* envValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> resolveDataDir(const std::string& explicitDir,
                                                    std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!explicitDir.empty()) {
        dir = explicitDir;
    } else if (const char* xdg = envValue("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        // Relative values are invalid by the XDG base directory rules and are ignored.
        dir = fs::path(xdg) / "lumo";
    } else if (const char* home = envValue("HOME")) {
        dir = fs::path(home) / ".local" / "share" / "lumo";
    } else {
        error = "no data directory: neither XDG_DATA_HOME nor HOME is set (use --data-dir)";
        return std::nullopt;
    }

    std::error_code ec;
    // Normalising works on the text alone and follows no symbolic links: from /srv/game,
    // "data/../save" becomes /srv/game/save. If this fails, the path stays as given.
    const fs::path absolute = fs::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal();

    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        error = "data directory " + dir.string() + " is not a directory";
        return std::nullopt;
    }
    // An existing directory is no error here, so both cases pass through this call.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot create data directory " + dir.string() + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return std::nullopt;
    }
    // Creating a file in a directory takes write and search permission, hence both bits.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "data directory " + dir.string() + " is not writable";
        return std::nullopt;
    }
    return dir;
}

}  // namespace engine
