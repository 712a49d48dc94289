#pragma once
// The gallery of windows: every window of the game registers how to open it with sample data, so
// `lumo --gallery` can show each one for every country and take a picture of it.

#include <functional>
#include <string>
#include <vector>

namespace lumo {

struct GalleryEntry {
    /// The window's resource name; the picture is "<name>-<country>.png".
    std::string name;
    /// Opens the window with sample data for `country` ("us", "in", "cn"); the environment's
    /// country is already set, and every window is new (made again for each picture).
    std::function<void(const std::string& country)> open;
    /// Closes it again (hides every window it opened).
    std::function<void()> close;
    /// Seconds to let the window settle (animations, counters) before the picture.
    float settleSeconds = 1.0f;
};

class WindowGallery {
  public:
    /// The countries every window is shown for.
    static const std::vector<std::string>& Countries();
    /// Adds (or replaces, by name) a window; the gallery shows them in the order added.
    static void Add(GalleryEntry entry);
    static const std::vector<GalleryEntry>& Entries();
    /// Adds work run whenever the gallery switches country, before any window opens: tables
    /// kept for the run are dropped here so they load for the new country.
    static void AddCountrySwitch(std::function<void()> onSwitch);
    /// Runs those, in the order added.
    static void SwitchCountry();
};

}  // namespace lumo
