#pragma once
// What decides whether a header entry exists (FakeController).

namespace lumo {

enum class FakeType : int {
    None = 0,     ///< a cash entry: shown only outside fake mode
    Slot = 1,     ///< the host's lucky slot: shown on every platform but iOS
    Lottery = 2,  ///< the lucky draw: outside fake mode and with its remote switch on
};

}  // namespace lumo
