#pragma once
// The save file: one compact JSON object in the data directory ("save.json") whose members are
// the sections of the registered savers, keyed by save id ("game", "sound_manager").
//
// The file is read once, on the first request. It is written when the app goes to the
// background, when it quits and when the manager is destroyed, always atomically (a temporary
// file renamed over the old one), so a crash or a full disk leaves the previous save intact. A
// file that cannot be read or parsed counts as no save and is kept aside as
// "save.json.broken-<UTC time>" rather than overwritten. After DeleteGameArchive nothing is
// written again until the next start.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

/// One section of the save file.
class ISaver {
  public:
    virtual ~ISaver() = default;
    /// The section's key in the save file.
    virtual std::string SaveId() const = 0;
    /// The section's current content.
    virtual engine::Json Save() = 0;
};

class SaveManager : public engine::SoleInstance<SaveManager> {
  public:
    static constexpr const char* kFileName = "save.json";
    /// The largest save file read: far above any real progress, far below what could stall
    /// start-up or be rewritten at every save.
    /// (A save with progress on every level is some 10 KB.)
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    /// Sections that no saver of this run writes are written back, in the file's order, up to
    /// this many (the game has two savers) and this many bytes in all; the others are not, once
    /// the file as it was is copied aside. They stay readable through LoadSave for the run.
    static constexpr std::size_t kMaxUnclaimedSections = 16;
    static constexpr std::size_t kMaxUnclaimedBytes = std::size_t{64} << 10;

    /// A manager for the engine's data directory + "/save.json" (no file without a data directory).
    SaveManager() = default;
    /// A manager for the file at `path`.
    explicit SaveManager(std::filesystem::path path) : path_(std::move(path)), pathGiven_(true) {}

    /// Adds a saver; its section is written from now on.
    void Register(ISaver& saver);
    /// Removes a saver, keeping its last section for the next write. Call it before the saver
    /// goes away.
    void Unregister(ISaver& saver);
    /// The section `saveId` of the file, or none when the file or the key is missing. Reads the
    /// file on the first request.
    std::optional<engine::Json> LoadSave(const std::string& saveId);
    /// Writes every section (unless skipSave). False when nothing could be written; the previous
    /// file is then unchanged.
    bool Save();
    /// Deletes the file and sets skipSave.
    void DeleteGameArchive();
    /// Set by DeleteGameArchive: no write until the next start.
    bool skipSave = false;

    /// A saver tells what of its section it could not use and so drops. Before anything is
    /// dropped (that is, before the next write) the file as it was loaded is copied aside once,
    /// as "save.json.dropped-<UTC time>"; if that copy cannot be made the file is never written
    /// this run.
    void ReportDropped(const std::string& saveId, const std::vector<std::string>& problems);

    /// Runs when a write fails after the start or after a write that succeeded: once per run of
    /// failures, so the player hears of it once. Every later save point tries again.
    std::function<void()> onSaveFailed = [] {};

    /// The file's path (empty when there is no data directory).
    const std::filesystem::path& Path() const { return path_; }

    /// Parses save file bytes: a JSON object, UTF-8 with an optional byte-order mark, nested at
    /// most engine::kJsonMaxDepth deep. nullopt and `error` set otherwise.
    static std::optional<engine::Json> ParseSaveFile(std::string_view bytes, std::string& error);

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

  private:
    void EnsureLoaded();
    void KeepAside(const std::string& why);
    // Copies the file as loaded aside once before anything of it is dropped; false when that
    // copy cannot be made (the file is then never written this run). `what` says what goes.
    bool CopyAsideBeforeDropping(const std::string& what);
    // What is written: every section of a saver of this run, and the others within the caps.
    // Nullopt when sections are left out and no copy of the file could be kept.
    std::optional<engine::Json> Written();

    std::filesystem::path path_;
    bool pathGiven_ = false;
    std::vector<ISaver*> savers_;
    std::vector<std::string> claimed_;        // the ids of every saver registered this run
    std::vector<std::string> unclaimedKept_;  // decided at the first write
    bool unclaimedDecided_ = false;
    engine::Json content_ = engine::Json::object();  // the file as loaded, then as last saved
    bool loaded_ = false;
    std::string lastWritten_;
    bool warnedNoPath_ = false;
    bool keepAsideFailed_ = false;  // a broken file could not be moved: never overwrite it
    std::string loadedBytes_;       // the file as it was read, for a copy before dropping
    bool copiedAside_ = false;
    bool failing_ = false;  // the last write failed
};

}  // namespace lumo
