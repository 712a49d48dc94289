#pragma once
// How a pack opens. The value 2 is unused; a pack that carries it is treated like None.

namespace lumo {

enum class PackUnlockType : int {
    None = 0,      // never locked
    Stars = 1,     // locked while the player holds fewer stars than the pack asks for
    Complete = 3,  // locked until every level of the preceding pack is completed
};

}  // namespace lumo
