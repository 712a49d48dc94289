#include "game/ui/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace lumo {

std::optional<engine::Json> SaveManager::ParseSaveFile(std::string_view bytes, std::string& error) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return engine::parseJsonObject(bytes, &error);
}

void SaveManager::awake() {
    if (!pathGiven_ && !engine().dataDir().empty()) path_ = engine().dataDir() / kFileName;
    engine::log().info("Save file path: {}", path_.string());
}

void SaveManager::onApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveManager::onApplicationQuit() {
    Save();
}

void SaveManager::onDestroy() {
    Save();
}

void SaveManager::Register(ISaver& saver) {
    if (std::find(savers_.begin(), savers_.end(), &saver) == savers_.end())
        savers_.push_back(&saver);
}

void SaveManager::Unregister(ISaver& saver) {
    auto it = std::find(savers_.begin(), savers_.end(), &saver);
    if (it == savers_.end()) return;
    savers_.erase(it);
    if (skipSave) return;
    EnsureLoaded();
    engine::Engine::guarded("saver", [&] { content_[saver.SaveId()] = saver.Save(); });
}

std::optional<engine::Json> SaveManager::LoadSave(const std::string& saveId) {
    EnsureLoaded();
    auto it = content_.find(saveId);
    if (it == content_.end()) return std::nullopt;
    return *it;
}

void SaveManager::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (path_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string error;
    auto bytes = engine::readFile(path_, error);
    if (!bytes) {
        KeepAside(error);
        return;
    }
    auto content = ParseSaveFile(*bytes, error);
    if (!content) {
        KeepAside(error);
        return;
    }
    content_ = std::move(*content);
    lastWritten_ = *bytes;
}

std::string SaveManager::BrokenName() const {
    const std::time_t now = static_cast<std::time_t>(engine().clock().unixSeconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return path_.filename().string() + ".broken-" + stamp;
}

void SaveManager::KeepAside(const std::string& why) {
    std::filesystem::path target = path_.parent_path() / BrokenName();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path_.parent_path() / (BrokenName() + "-" + std::to_string(n));
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        // Writing now would destroy the only copy of the player's progress.
        keepAsideFailed_ = true;
        engine::log().error(
            "the save file {} cannot be read ({}) nor moved aside ({}); it is left as it is and "
            "not written",
            path_.string(), why, ec.message());
        return;
    }
    engine::log().warn(
        "the save file {} cannot be read ({}); it is kept as {} and the game starts without a save",
        path_.string(), why, target.string());
}

bool SaveManager::Save() {
    if (skipSave) return false;
    if (path_.empty()) {
        if (!warnedNoPath_) engine::log().warn("no data directory: the save file is not written");
        warnedNoPath_ = true;
        return false;
    }
    EnsureLoaded();
    if (keepAsideFailed_) return false;
    for (ISaver* saver : savers_)
        engine::Engine::guarded("saver", [&] { content_[saver->SaveId()] = saver->Save(); });
    const std::string text = engine::toCompactJson(content_);
    if (text == lastWritten_) return true;
    std::string error;
    if (!engine::writeFileAtomic(path_, text, error)) {
        engine::log().error("cannot write the save file: {}", error);
        return false;
    }
    lastWritten_ = text;
    return true;
}

void SaveManager::DeleteGameArchive() {
    std::error_code ec;
    if (!path_.empty() && std::filesystem::exists(path_, ec)) {
        std::filesystem::remove(path_, ec);
        if (ec)
            engine::log().error("cannot delete the save file {}: {}", path_.string(), ec.message());
    }
    skipSave = true;
    loaded_ = true;
    content_ = engine::Json::object();
    lastWritten_.clear();
}

}  // namespace lumo
