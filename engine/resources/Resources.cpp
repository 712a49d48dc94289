/*
 * Turns content names into files below one root folder and reads them whole. The static locate
 * picks that folder before an instance exists; find then checks a name and resolves it, and
 * loadText reads what find returns. TextAsset puts this behind one handle that calls loadText anew
 * at each read, or hands out a text it holds itself. Failures come back as an empty path, nullopt
 * or an empty string.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef LUMO_SOURCE_ASSETS
#define LUMO_SOURCE_ASSETS ""
#endif

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) : root_(std::move(root)) {}

fs::path Resources::find(const std::string& path) const {
    // Resource paths are content names, not file-system paths: refuse anything that climbs out.
    const fs::path rel(path);
    if (rel.is_absolute()) return {};
    // Whole components are compared, so "a/../b" is refused although it stays inside, while "a..b"
    // passes.
    for (const auto& part : rel)
        if (part == "..") return {};
    for (const char* ext : {"", ".txt", ".json"}) {
        fs::path candidate = root_ / (path + ext);
        std::error_code ec;
        // Directories do not count, so a folder "english" does not hide "english.txt".
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::optional<std::string> Resources::loadText(const std::string& path) const {
    const fs::path file = find(path);
    if (file.empty()) {
        log().error("missing resource: {}", path);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets failbit on `in` and ends here. An empty file sets it only on `text`, so
    // it loads as an empty string.
    if (!in.good() && !in.eof()) {
        log().error("cannot read resource: {}", file.string());
        return std::nullopt;
    }
    return text.str();
}

std::optional<fs::path> Resources::locate(const std::string& explicitDir, std::string& error) {
    std::error_code ec;
    // A given folder is final: when it is wrong, the search stops instead of falling back.
    if (!explicitDir.empty()) {
        if (fs::is_directory(explicitDir, ec)) return fs::path(explicitDir);
        error = "assets folder not found: " + explicitDir;
        return std::nullopt;
    }
    if (const char* env = std::getenv("LUMO_ASSETS"); env && *env) {
        if (fs::is_directory(env, ec)) return fs::path(env);
        error = std::string("assets folder not found: ") + env + " (LUMO_ASSETS)";
        return std::nullopt;
    }
    std::vector<fs::path> candidates;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const char* rel :
             {"../assets", "../../assets", "../../../assets", "../share/lumo/assets"})
            candidates.push_back(dir / rel);
    }
    if (*LUMO_SOURCE_ASSETS) candidates.emplace_back(LUMO_SOURCE_ASSETS);
    // The first pass wants a "levels" subfolder, so an unrelated "assets" folder near the
    // executable does not win over a complete one later in the list.
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec) && fs::exists(c / "levels", ec))
            return fs::weakly_canonical(c, ec);
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec);
    error = "assets folder not found (looked next to the executable and in " +
            std::string(LUMO_SOURCE_ASSETS) + ")";
    return std::nullopt;
}

TextAsset TextAsset::fromPath(std::shared_ptr<const Resources> resources, std::string path) {
    TextAsset asset;
    asset.resources_ = std::move(resources);
    asset.path_ = std::move(path);
    return asset;
}

TextAsset TextAsset::fromText(std::string text) {
    TextAsset asset;
    asset.inline_ = std::move(text);
    return asset;
}

std::string TextAsset::read() const {
    if (inline_) return *inline_;
    if (!resources_) return {};
    return resources_->loadText(path_).value_or(std::string());
}

}  // namespace engine
