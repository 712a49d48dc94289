/*
 * Keeps two process-wide lists, the gallery's windows and the callbacks for a country change,
 * behind static methods. Code elsewhere fills them; the gallery then reads the entries and runs
 * the callbacks.
 */
#include "game/ui/WindowGallery.h"

#include <algorithm>

namespace lumo {
namespace {

std::vector<GalleryEntry>& entries() {
    // Built on first use, so registration also works from static initialisers in other files,
    // whatever their order.
    static std::vector<GalleryEntry> list;
    return list;
}

std::vector<std::function<void()>>& switches() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void WindowGallery::AddCountrySwitch(std::function<void()> onSwitch) {
    switches().push_back(std::move(onSwitch));
}

void WindowGallery::SwitchCountry() {
    for (const auto& onSwitch : switches()) onSwitch();
}

const std::vector<std::string>& WindowGallery::Countries() {
    static const std::vector<std::string> countries{"us", "in", "cn"};
    return countries;
}

void WindowGallery::Add(GalleryEntry entry) {
    auto& list = entries();
    // A repeated name overwrites the entry in place, so the window keeps its original position in
    // the order.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const GalleryEntry& e) { return e.name == entry.name; });
    if (same != list.end())
        *same = std::move(entry);
    else
        list.push_back(std::move(entry));
}

const std::vector<GalleryEntry>& WindowGallery::Entries() {
    return entries();
}

}  // namespace lumo
