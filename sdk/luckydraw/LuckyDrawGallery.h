#pragma once
// The lucky draw's windows in the gallery: a new day, tickets held, the results, the winners
// with the consolation open and taken, the retain dialog and the rules.

namespace lumo {

/// Adds the lucky draw's entries to the window gallery.
void AddLuckyDrawToGallery();

}  // namespace lumo
