#pragma once
// A cash credit asked of the server for a reward already marked taken (a check-in day, the
// lucky draw's consolation). Such a grant carries no claim the server could recognise, so a
// lost answer cannot be told from a refusal by sending it again: that could pay twice. The
// record keeps the balance the game held when the credit left, and a balance read later
// decides. Unchanged, the credit never landed and the reward is given back, to be taken again;
// changed, it landed. Never paid twice; given back only when the server shows it unpaid.
//
// Stored in the PrefsStore under "PendingCredit/<kind>" as "<amount>:<balance>:<undo>", where
// <undo> is the kind's own text for giving the reward back. One record per kind.

#include <functional>
#include <optional>
#include <string>

#include "sdk/api/ApiResponse.h"

namespace lumo {

class PendingCredit {
  public:
    enum class Kind { CheckInDay, Consolation };

    struct Record {
        int amountZED = 0;
        int balanceBefore = 0;  ///< the game's copy of the balance when the credit left
        std::string undo;       ///< what the kind's give-back needs
    };

    /// How each kind gives its reward back ("the day is pending again"); set by its owner.
    using GiveBack = std::function<void(const std::string& undo)>;
    static void SetGiveBack(Kind kind, GiveBack giveBack);

    /// Stores the record without a transaction of its own: call it inside the transaction that
    /// marks the reward taken (ArchiveStore::Transaction).
    static void Write(Kind kind, int amountZED, const std::string& undo);
    static std::optional<Record> Read(Kind kind);
    static void Clear(Kind kind);

    /// The credit's answer. A success clears the record; an answer that fails (the server said
    /// no) gives the reward back and clears it; no answer at all is resolved by the balance.
    /// Returns whether the server credited it (false while a resolution is under way).
    static bool Settle(Kind kind, const ApiResponse& response);

    /// Resolves every record left by an earlier launch by one balance read (after sign-in).
    static void ResolveAll();

  private:
    static void Resolve(Kind kind);
    static void Apply(Kind kind, int serverBalance);
};

}  // namespace lumo
