#include "game/levels/ContentConfig.h"

#include <set>

#include "engine/formats/Json.h"

namespace lumo {

namespace {

// Reads content entries; the first problem found ends the parse with a message naming its place.
class ContentReader {
  public:
    ContentReader(std::shared_ptr<const engine::Resources> resources, std::string& error)
        : resources_(std::move(resources)), error_(error) {}

    bool Fail(const std::string& where, const std::string& what) {
        error_ = where + ": " + what;
        return false;
    }

    bool String(const engine::Json& obj, const std::string& where, const char* key,
                std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return Fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_string()) return Fail(where, std::string("\"") + key + "\" must be a string");
        out = it->get<std::string>();
        return true;
    }

    bool Int(const engine::Json& obj, const std::string& where, const char* key, int& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return Fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_number_integer())
            return Fail(where, std::string("\"") + key + "\" must be an integer");
        const auto value = it->get<long long>();
        if (value < 0 || value > 1'000'000'000)
            return Fail(where, std::string("\"") + key + "\" out of range");
        out = static_cast<int>(value);
        return true;
    }

    bool Pack(const engine::Json& obj, const std::string& where, int packIndex, PackInfo& pack) {
        if (!obj.is_object()) return Fail(where, "must be an object");
        int unlockType = 0;
        if (!String(obj, where, "packId", pack.packId) ||
            !String(obj, where, "packName", pack.packName) ||
            !String(obj, where, "packDescription", pack.packDescription) ||
            !Int(obj, where, "unlockType", unlockType) ||
            !Int(obj, where, "unlockStarsAmount", pack.unlockStarsAmount))
            return false;
        if (pack.packId.empty()) return Fail(where, "\"packId\" is empty");
        if (!packIds_.insert(pack.packId).second)
            return Fail(where, "duplicate packId \"" + pack.packId + "\"");
        if (unlockType > 3) return Fail(where, "\"unlockType\" must be 0, 1, 2 or 3");
        pack.unlockType = static_cast<PackUnlockType>(unlockType);
        pack.packIndex = packIndex;

        auto files = obj.find("levelFiles");
        if (files == obj.end()) return Fail(where, "missing \"levelFiles\"");
        if (!files->is_array()) return Fail(where, "\"levelFiles\" must be an array");
        if (files->empty()) return Fail(where, "\"levelFiles\" is empty");
        for (std::size_t i = 0; i < files->size(); ++i) {
            const auto& file = (*files)[i];
            const std::string fileWhere = where + ".levelFiles[" + std::to_string(i) + "]";
            if (!file.is_string()) return Fail(fileWhere, "must be a string");
            const auto path = file.get<std::string>();
            if (resources_->find(path).empty()) return Fail(fileWhere, "missing resource " + path);
            pack.levelFiles.push_back(engine::TextAsset::fromPath(resources_, path));
        }
        return true;
    }

    bool Bundle(const engine::Json& obj, const std::string& where, BundleInfo& bundle) {
        if (!obj.is_object()) return Fail(where, "must be an object");
        std::string name, listItemTemplate;
        if (!String(obj, where, "bundleName", name) ||
            !String(obj, where, "listItemTemplate", listItemTemplate))
            return false;
        auto packs = obj.find("packs");
        if (packs == obj.end()) return Fail(where, "missing \"packs\"");
        if (!packs->is_array()) return Fail(where, "\"packs\" must be an array");
        if (packs->empty()) return Fail(where, "\"packs\" is empty");
        std::vector<PackInfo> packInfos(packs->size());
        for (std::size_t i = 0; i < packs->size(); ++i) {
            if (!Pack((*packs)[i], where + ".packs[" + std::to_string(i) + "]", static_cast<int>(i),
                      packInfos[i]))
                return false;
        }
        bundle = BundleInfo(std::move(name), std::move(listItemTemplate), std::move(packInfos));
        return true;
    }

  private:
    std::shared_ptr<const engine::Resources> resources_;
    std::string& error_;
    std::set<std::string> packIds_;
};

}  // namespace

std::optional<ContentConfig> ContentConfig::Parse(
    const std::string& text, std::shared_ptr<const engine::Resources> resources,
    std::string& error) {
    if (!resources) {
        error = "content: no resources to read level files from";
        return std::nullopt;
    }
    std::string jsonError;
    auto json = engine::parseJsonObject(text, &jsonError);
    if (!json) {
        error = "content: " + jsonError;
        return std::nullopt;
    }
    ContentReader reader(resources, error);
    ContentConfig config;

    auto bundles = json->find("bundles");
    if (bundles == json->end()) {
        reader.Fail("content", "missing \"bundles\"");
        return std::nullopt;
    }
    if (!bundles->is_array() || bundles->empty()) {
        reader.Fail("content", "\"bundles\" must be a non-empty array");
        return std::nullopt;
    }
    config.bundles.resize(bundles->size());
    for (std::size_t i = 0; i < bundles->size(); ++i) {
        if (!reader.Bundle((*bundles)[i], "bundles[" + std::to_string(i) + "]", config.bundles[i]))
            return std::nullopt;
    }

    auto guide = json->find("guidePack");
    if (guide == json->end()) {
        reader.Fail("content", "missing \"guidePack\"");
        return std::nullopt;
    }
    if (!reader.Pack(*guide, "guidePack", 0, config.guidePack)) return std::nullopt;
    return config;
}

}  // namespace lumo
