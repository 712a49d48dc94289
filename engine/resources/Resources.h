#pragma once
// Content shipped with the game under assets/, addressed by relative path
// ("LumoLocalization/english", "levels/bundle1/pack01/level001.txt").

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    /// Content rooted at `root` (the assets folder).
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    /// The text of the resource at `path`: the file itself, else with ".txt", else ".json".
    /// nullopt when there is none (logged once per path).
    std::optional<std::string> loadText(const std::string& path) const;

    /// Full file path of the resource, or empty when it does not exist.
    std::filesystem::path find(const std::string& path) const;

    /// Finds the assets folder: `explicitDir` when given, else $LUMO_ASSETS, else next to the
    /// executable (../assets, ../../assets, ../share/lumo/assets), else the source tree.
    /// nullopt and `error` set when none exists.
    static std::optional<std::filesystem::path> locate(const std::string& explicitDir,
                                                       std::string& error);

  private:
    std::filesystem::path root_;
};

/// A reference to one text resource, or an inline text (tests, tools). Copyable; the text is
/// read from disk each time `read` is called, so callers cache it.
class TextAsset {
  public:
    TextAsset() = default;
    static TextAsset fromPath(std::shared_ptr<const Resources> resources, std::string path);
    static TextAsset fromText(std::string text);

    /// True when it refers to something.
    bool valid() const { return resources_ != nullptr || inline_.has_value(); }
    /// The text; empty when the resource is missing.
    std::string read() const;
    const std::string& path() const { return path_; }

  private:
    std::shared_ptr<const Resources> resources_;
    std::string path_;
    std::optional<std::string> inline_;
};

}  // namespace engine
