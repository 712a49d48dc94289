// `lumo --gallery`: one finished picture per window and country.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/ui/WindowGallery.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

// Runs the built lumo program as a child process and judges it by its exit status and by the PNG
// files it leaves in a temporary directory. The country list comes from WindowGallery, so a
// picture is expected for each country it lists. PixelAt converts a loaded picture to one fixed
// channel order before a colour is read.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The pitch is in bytes and may include padding, so it is divided by 4 bytes per pixel to step
    // whole rows.
    const Uint32 px = static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(px, rgba->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(rgba);
    return c;
}

TEST(Gallery, WritesOnePictureOfEachWindowForEachCountry) {
    TempDir dir;
    const fs::path out = dir.path() / "shots";
    const std::string command =
        std::string(LUMO_BINARY_DIR "/app/lumo --gallery --screenshot-dir ") + out.string() +
        " > " + (dir.path() / "log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* window : {"CommonReward", "CashIncreaseFly"}) {
        for (const std::string& country : WindowGallery::Countries()) {
            const fs::path file = out / (std::string(window) + "-" + country + ".png");
            SCOPED_TRACE(file.string());
            SDL_Surface* picture = IMG_Load(file.c_str());
            ASSERT_TRUE(picture) << IMG_GetError();
            EXPECT_EQ(picture->w, 540);
            EXPECT_EQ(picture->h, 960);
            // The popup's panel is drawn in the middle: a saturated violet, not the dimmed
            // dark blue of the screen behind.
            const SDL_Color c = PixelAt(picture, 90, 480);
            EXPECT_GT(c.b, 100) << int(c.r) << "," << int(c.g) << "," << int(c.b);
            // Blue must also beat green by more than 40: blue 110 with green 80 passes the line
            // above but fails here.
            EXPECT_GT(c.b, c.g + 40);
            SDL_FreeSurface(picture);
        }
    }
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pictures are compared before and after a change: a seeded run on a fixed clock must draw the
// same ones (the lucky draw's ticker names, amounts and countdowns once followed the wall clock).
TEST(Gallery, ASeededRunOnAFixedClockDrawsTheSamePicturesTwice) {
    TempDir dir;
    for (const char* run : {"a", "b"}) {
        const std::string command =
            std::string(LUMO_BINARY_DIR
                        "/app/lumo --gallery --seed 7 --now 2026-05-07T10:00:00 "
                        "--screenshot-dir ") +
            (dir.path() / run).string() + " > " + (dir.path() / "log").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir.path() / "a")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string first = Bytes(entry.path());
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, Bytes(dir.path() / "b" / entry.path().filename()));
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// Without --screenshot-dir the program must report failure through its exit status.
TEST(Gallery, NeedsAFolder) {
    EXPECT_NE(std::system(LUMO_BINARY_DIR "/app/lumo --gallery > /dev/null 2>&1"), 0);
}

}  // namespace
}  // namespace lumo::test
