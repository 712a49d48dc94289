/*
 * Keeps the game's progress as one JSON object with a section per saver id, read from disk on
 * first need and written when the application pauses or quits or the manager is destroyed. Savers
 * fill their sections in `content_`, Written picks what goes to disk, and Save writes the text if
 * it differs from the last one. Before data is lost, the old file is moved or copied aside; if
 * that fails, `keepAsideFailed_` stops later writing. Loading has to come before savers write into
 * `content_`, because it replaces the whole object.
 */
#include "game/ui/SaveManager.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace lumo {

std::optional<engine::Json> SaveManager::ParseSaveFile(std::string_view bytes, std::string& error) {
    // A UTF-8 byte order mark at the front is cut off, so the parser starts at the JSON text.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return engine::parseJsonObject(bytes, &error);
}

void SaveManager::awake() {
    // A path given beforehand wins over the data directory. With neither, the path stays empty and
    // nothing is read or written.
    if (!pathGiven_ && !engine().dataDir().empty()) path_ = engine().dataDir() / kFileName;
    engine::log().info("Save file path: {}", path_.string());
    if (path_.empty()) return;
    // Left by a save that was cut off (power loss, kill -9): never the file itself.
    if (const int removed = engine::removeStaleTemporaries(path_))
        engine::log().info("removed {} temporary file(s) of an interrupted save", removed);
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
    // The id stays claimed after Unregister, so the section of a saver that has gone is still
    // written.
    std::string id = saver.SaveId();
    if (std::find(claimed_.begin(), claimed_.end(), id) == claimed_.end())
        claimed_.push_back(std::move(id));
}

void SaveManager::Unregister(ISaver& saver) {
    auto it = std::find(savers_.begin(), savers_.end(), &saver);
    if (it == savers_.end()) return;
    savers_.erase(it);
    if (skipSave) return;
    // Takes the saver's last state into memory; the next Save puts it on disk. Were the file
    // loaded after this, it would overwrite the section just stored.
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
    // Set before reading, so a file that is absent or unreadable is not tried again and the
    // session goes on with the content it has.
    loaded_ = true;
    if (path_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string error;
    auto bytes = engine::readRegularFile(path_, kMaxFileBytes, error);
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
    // The bytes are copied here before being moved below. The copy lets the first Save skip an
    // unchanged file; `loadedBytes_` keeps the original for CopyAsideBeforeDropping.
    lastWritten_ = *bytes;
    loadedBytes_ = std::move(*bytes);
}

void SaveManager::ReportDropped(const std::string& saveId,
                                const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    EnsureLoaded();
    std::string what;
    // A problem may name what the file holds (a pack id): outside text.
    for (std::size_t i = 0; i < problems.size() && i < 5; ++i)
        what += (i ? "; " : "") + engine::logText(problems[i]);
    if (problems.size() > 5) what += "; and " + std::to_string(problems.size() - 5) + " more";
    CopyAsideBeforeDropping("section \"" + saveId + "\" drops what it cannot use (" + what + ")");
}

bool SaveManager::CopyAsideBeforeDropping(const std::string& what) {
    // One copy is enough, since it holds the file as it was loaded, and with nothing loaded there
    // is nothing to keep. In both cases the caller may go on.
    if (copiedAside_ || loadedBytes_.empty()) {
        engine::log().warn("save file: {}", what);
        return true;
    }
    const std::filesystem::path copy =
        engine::asideName(path_, "dropped", engine().clock().utcNow());
    std::string error;
    if (!engine::writeFileAtomic(copy, loadedBytes_, error)) {
        // From now on Save returns early, so the file with the dropped data stays on disk.
        keepAsideFailed_ = true;
        engine::log().error(
            "save file: {}, and no copy can be kept ({}); the file is left as it is and not "
            "written",
            what, error);
        return false;
    }
    copiedAside_ = true;
    engine::log().warn("save file: {}; the file as it was is kept as {}", what, copy.string());
    return true;
}

std::optional<engine::Json> SaveManager::Written() {
    auto claimed = [this](const std::string& id) {
        return std::find(claimed_.begin(), claimed_.end(), id) != claimed_.end();
    };
    if (!unclaimedDecided_) {
        // Decided once, at the first save that gets this far. A saver registering later still has
        // its section written, because claimed ids are checked afresh below.
        unclaimedDecided_ = true;
        std::size_t unclaimed = 0, bytes = 0;
        for (auto it = content_.begin(); it != content_.end(); ++it) {
            if (claimed(it.key())) continue;
            ++unclaimed;
            const std::size_t size = engine::toCompactJson(it.value()).size() + it.key().size();
            // A section too big for the remaining room is passed over, but a later, smaller one
            // may still fit: with room for 100 bytes, sizes 60, 50 and 30 keep the first and the
            // third.
            if (unclaimedKept_.size() < kMaxUnclaimedSections &&
                bytes + size <= kMaxUnclaimedBytes) {
                unclaimedKept_.push_back(it.key());
                bytes += size;
            }
        }
        // The names are the file's own and could be anything: only the counts are told.
        if (unclaimed > unclaimedKept_.size() &&
            !CopyAsideBeforeDropping(
                std::to_string(unclaimed) + " sections that nothing of the game writes; " +
                std::to_string(unclaimed - unclaimedKept_.size()) + " past the first " +
                std::to_string(kMaxUnclaimedSections) + " or " +
                std::to_string(kMaxUnclaimedBytes >> 10) + " KiB are not written back"))
            return std::nullopt;
    }
    // The result is a new object, so sections left out here stay in `content_` and LoadSave still
    // finds them.
    engine::Json written = engine::Json::object();
    for (auto it = content_.begin(); it != content_.end(); ++it)
        if (claimed(it.key()) || std::find(unclaimedKept_.begin(), unclaimedKept_.end(),
                                           it.key()) != unclaimedKept_.end())
            written[it.key()] = it.value();
    return written;
}

void SaveManager::KeepAside(const std::string& why) {
    const std::filesystem::path target =
        engine::asideName(path_, "broken", engine().clock().utcNow());
    std::error_code ec;
    // A rename keeps the unreadable bytes intact and frees the path, so the next Save can write a
    // fresh file there.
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
    // Checked after EnsureLoaded, because loading is one of the steps that can set the flag.
    if (keepAsideFailed_) return false;
    for (ISaver* saver : savers_)
        engine::Engine::guarded("saver", [&] { content_[saver->SaveId()] = saver->Save(); });
    const auto written = Written();
    if (!written) return false;
    const std::string text = engine::toCompactJson(*written);
    // Unchanged text counts as success without touching the disk, which makes the repeated saves
    // on pause, quit and destroy cheap.
    if (text == lastWritten_) return true;
    std::string error;
    if (!engine::writeFileAtomic(path_, text, error)) {
        engine::log().error("cannot write the save file: {}", error);
        // Reports the first failure of a row: fail, fail, success, fail calls the callback twice.
        // It is called through a copy, so it may replace `onSaveFailed` while running.
        if (!failing_) {
            failing_ = true;
            auto told = onSaveFailed;
            if (told) engine::Engine::guarded("save failure", told);
        }
        return false;
    }
    failing_ = false;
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
    // Without this, the Save on quit or destroy would write the progress straight back.
    skipSave = true;
    // Counts as loaded even if the removal failed, so the old file is not read in again.
    loaded_ = true;
    content_ = engine::Json::object();
    lastWritten_.clear();
}

}  // namespace lumo
