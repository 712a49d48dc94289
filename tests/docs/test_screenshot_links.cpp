// Every picture the README and docs/*.md link is drawn by a script, so none outlives the
// interface it shows: a picture under docs/screenshots/ is one that scripts/screenshots.sh
// takes (at one of its sizes, or for one of its countries), and one under docs/screenshots/gallery/
// is one the gallery writes (a window of `lumo --gallery` for one of its countries).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/lumo/RewardWindows.h"
#include "game/ui/WindowGallery.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pictures linked from the README and docs/*.md, as paths below docs/screenshots/.
std::set<std::string> LinkedPictures() {
    std::vector<fs::path> files{fs::path(LUMO_SOURCE_DIR) / "README.md"};
    for (const auto& entry : fs::directory_iterator(fs::path(LUMO_SOURCE_DIR) / "docs"))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    std::set<std::string> linked;
    const std::regex link(R"(\((?:docs/)?screenshots/([A-Za-z0-9_./-]+\.png)\))");
    for (const fs::path& file : files) {
        const std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
            linked.insert((*it)[1].str());
    }
    return linked;
}

// The pictures scripts/screenshots.sh takes: every `screenshot $out/NAME$s.png` at every size
// of its loop, the default size without a suffix.
std::set<std::string> ScriptPictures() {
    const std::string script = Read(fs::path(LUMO_SOURCE_DIR) / "scripts/screenshots.sh");
    std::smatch loop;
    EXPECT_TRUE(std::regex_search(script, loop, std::regex(R"(for size in ([0-9x ]+); do)")));
    std::vector<std::string> sizes;
    std::istringstream words(loop[1].str());
    for (std::string size; words >> size;) sizes.push_back(size);
    std::set<std::string> drawn;
    const std::regex shot(R"(screenshot \$out/([A-Za-z0-9_-]+)\$s\.png)");
    for (std::sregex_iterator it(script.begin(), script.end(), shot), end; it != end; ++it)
        for (size_t i = 0; i < sizes.size(); ++i)
            drawn.insert((*it)[1].str() + (i == 0 ? "" : "-" + sizes[i]) + ".png");
    // And every `screenshot $out/NAME-$country.png` for every country of its loop.
    std::smatch countryLoop;
    if (std::regex_search(script, countryLoop, std::regex(R"(for country in ([a-z ]+); do)"))) {
        std::vector<std::string> countries;
        std::istringstream names(countryLoop[1].str());
        for (std::string country; names >> country;) countries.push_back(country);
        const std::regex perCountry(R"(screenshot \$out/([A-Za-z0-9_-]+)-\$country\.png)");
        for (std::sregex_iterator it(script.begin(), script.end(), perCountry), end; it != end;
             ++it)
            for (const std::string& country : countries)
                drawn.insert((*it)[1].str() + "-" + country + ".png");
    }
    return drawn;
}

class ScreenshotLinks : public EngineFixture {};

TEST_F(ScreenshotLinks, EveryLinkedPictureIsOneAScriptDraws) {
    RegisterRewardWindows(engine().templates());
    std::set<std::string> gallery;
    for (const GalleryEntry& entry : WindowGallery::Entries())
        for (const std::string& country : WindowGallery::Countries())
            gallery.insert("gallery/" + entry.name + "-" + country + ".png");
    const std::set<std::string> script = ScriptPictures();
    ASSERT_GT(script.size(), 60u);
    const std::set<std::string> linked = LinkedPictures();
    ASSERT_GT(linked.size(), 60u);
    for (const std::string& picture : linked)
        EXPECT_TRUE(script.count(picture) || gallery.count(picture))
            << "docs link screenshots/" << picture << ", which no script draws";
}

}  // namespace
}  // namespace lumo::test
