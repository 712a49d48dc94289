/*
 * Turns the content file's JSON text into a ContentConfig, or into nullopt and one message. Parse
 * checks its inputs and hands the JSON to a ContentReader, where Content calls Bundle for each
 * bundle and Bundle calls Pack for each pack; the guide pack goes through the same Pack last. Each
 * step returns false at its first problem and its caller passes that straight up. The reader keeps
 * the problem list and the pack ids seen across these calls, so one reader serves one parse: on a
 * second run its own ids would count as duplicates.
 */
#include "game/levels/ContentConfig.h"

#include <set>

#include "engine/formats/Json.h"
#include "engine/formats/JsonFields.h"

namespace lumo {

namespace {

// Reads content entries; the first problem found ends the parse with a message naming its place.
class ContentReader {
  public:
    explicit ContentReader(std::shared_ptr<const engine::Resources> resources)
        : resources_(std::move(resources)) {}

    const std::vector<std::string>& Problems() const { return problems_; }

    bool Pack(const engine::Json& obj, const std::string& where, int packIndex, PackInfo& pack) {
        engine::JsonFields fields(obj, problems_, where);
        if (!fields.isObject()) return Fail(fields, "must be an object");
        const auto packId = fields.requireText("packId");
        // Each field is read only if the one before it succeeded, so `unlockStars` alone tells
        // whether all five were read, and one missing key does not set off notes about the later
        // ones.
        const auto packName = packId ? fields.requireText("packName") : std::nullopt;
        const auto packDescription =
            packName ? fields.requireText("packDescription") : std::nullopt;
        constexpr auto kCount = engine::json::IntRules::Exact(0, 1'000'000'000);
        const auto unlockType =
            packDescription ? fields.requireInteger("unlockType", kCount) : std::nullopt;
        const auto unlockStars =
            unlockType ? fields.requireInteger("unlockStarsAmount", kCount) : std::nullopt;
        if (!unlockStars) return false;
        pack.packId = *packId;
        pack.packName = *packName;
        pack.packDescription = *packDescription;
        pack.unlockStarsAmount = *unlockStars;
        pack.packNameText = TextNumberOf(obj, "packNameText");
        pack.packDescriptionText = TextNumberOf(obj, "packDescriptionText");
        if (pack.packId.empty()) return Fail(fields, "\"packId\" is empty");
        // The set belongs to the reader, not to a bundle, so an id must be unique across all
        // bundles and the guide pack.
        if (!packIds_.insert(pack.packId).second)
            return Fail(fields, "duplicate packId \"" + pack.packId + "\"");
        // 2 passes although PackUnlockType has no name for it; the enum's underlying type is int,
        // so the cast keeps the value.
        if (*unlockType > 3) return Fail(fields, "\"unlockType\" must be 0, 1, 2 or 3");
        pack.unlockType = static_cast<PackUnlockType>(*unlockType);
        pack.packIndex = packIndex;

        const engine::Json* files = fields.requireArray("levelFiles");
        if (!files) return false;
        if (files->empty()) return Fail(fields, "\"levelFiles\" is empty");
        for (std::size_t i = 0; i < files->size(); ++i) {
            const auto& file = (*files)[i];
            engine::JsonFields entry(file, problems_, fields.path("levelFiles", i));
            if (!file.is_string()) return Fail(entry, "must be a string");
            const auto path = file.get<std::string>();
            if (resources_->find(path).empty()) return Fail(entry, "missing resource " + path);
            pack.levelFiles.push_back(engine::TextAsset::fromPath(resources_, path));
        }
        // Optional: the levels' grades, for the level list.
        if (const engine::Json* grades = fields.find("levelGrades")) {
            // Grades are matched to files by index, so the lengths must agree: three files need
            // exactly three grades.
            if (!grades->is_array() || grades->size() != files->size())
                return Fail(fields, "\"levelGrades\" must be an array as long as \"levelFiles\"");
            for (const auto& grade : *grades) {
                // The type test comes first, so that get<int> is applied to integers only.
                if (!grade.is_number_integer() || grade.get<int>() < 1 ||
                    grade.get<int>() > kMaxLevelGrade)
                    return Fail(fields, "\"levelGrades\" must hold integers from 1 to " +
                                            std::to_string(kMaxLevelGrade));
                pack.levelGrades.push_back(grade.get<int>());
            }
        }
        return true;
    }

    bool Bundle(const engine::Json& obj, const std::string& where, BundleInfo& bundle) {
        engine::JsonFields fields(obj, problems_, where);
        if (!fields.isObject()) return Fail(fields, "must be an object");
        const auto name = fields.requireText("bundleName");
        const auto listItemTemplate = name ? fields.requireText("listItemTemplate") : std::nullopt;
        const engine::Json* packs = listItemTemplate ? fields.requireArray("packs") : nullptr;
        if (!packs) return false;
        if (packs->empty()) return Fail(fields, "\"packs\" is empty");
        // Sized up front so that Pack fills each element in place; i also becomes its packIndex.
        std::vector<PackInfo> packInfos(packs->size());
        for (std::size_t i = 0; i < packs->size(); ++i) {
            if (!Pack((*packs)[i], fields.path("packs", i), static_cast<int>(i), packInfos[i]))
                return false;
        }
        bundle = BundleInfo(*name, *listItemTemplate, std::move(packInfos));
        // Must follow the assignment above, which replaces the whole bundle and would reset this
        // number.
        bundle.bundleNameText = TextNumberOf(obj, "bundleNameText");
        return true;
    }

    bool Content(const engine::Json& json, ContentConfig& config) {
        engine::JsonFields fields(json, problems_, "content");
        const engine::Json* bundles = fields.requireArray("bundles");
        if (!bundles) return false;
        if (bundles->empty()) return Fail(fields, "\"bundles\" must be a non-empty array");
        config.bundles.resize(bundles->size());
        for (std::size_t i = 0; i < bundles->size(); ++i) {
            if (!Bundle((*bundles)[i], "bundles[" + std::to_string(i) + "]", config.bundles[i]))
                return false;
        }
        const engine::Json* guide = fields.find("guidePack");
        if (!guide) return Fail(fields, "missing \"guidePack\"");
        // The bundles are read first, so an id shared with one of them is reported at the guide
        // pack. It stands in no pack list and takes index 0.
        return Pack(*guide, "guidePack", 0, config.guidePack);
    }

  private:
    // An optional positive text number; anything else is none.
    static int TextNumberOf(const engine::Json& obj, const char* key) {
        const auto it = obj.find(key);
        if (it == obj.end() || !it->is_number_integer()) return 0;
        const auto value = it->get<long long>();
        // The range is checked as long long, before narrowing to int: 999999 is kept, while
        // 1000000, 0 and -5 all give 0.
        return value > 0 && value < 1'000'000 ? static_cast<int>(value) : 0;
    }

    // Always returns false, so that a caller can note the problem and leave in one statement.
    bool Fail(engine::JsonFields& fields, const std::string& what) {
        fields.note(what);
        return false;
    }

    std::shared_ptr<const engine::Resources> resources_;
    std::vector<std::string> problems_;
    std::set<std::string> packIds_;
};

}  // namespace

std::optional<ContentConfig> ContentConfig::Parse(
    const std::string& text, std::shared_ptr<const engine::Resources> resources,
    std::string& error) {
    // Checked before any parsing because Pack dereferences the pointer for every level file.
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
    ContentReader reader(resources);
    ContentConfig config;
    if (!reader.Content(*json, config)) {
        // The front entry is the first problem noted; the fixed text covers a failure that left no
        // note. The partly filled config is dropped.
        error = reader.Problems().empty() ? "content: unreadable" : reader.Problems().front();
        return std::nullopt;
    }
    return config;
}

}  // namespace lumo
