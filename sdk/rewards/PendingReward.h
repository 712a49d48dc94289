#pragma once
// A reward earned but not yet settled with the reward server. The record is stored in the
// PrefsStore, in one transaction with whatever marks the reward taken, before the window that
// pays it opens, and it is cleared only when the server credits the reward or refuses it: a
// quit, a kill or a missing answer leaves it, and the next launch offers or credits it again
// (LumoController::ResumePendingRewards).
//
// Key scheme: one text per kind, "PendingReward/<kind>", holding the ids of that kind's records
// in ascending order, separated by commas ("3,6"). The id is the playing level number the reward
// belongs to (0 for the newbie box). A missing key is no record; a damaged one is logged and
// reads as no record.

#include <functional>
#include <string>
#include <vector>

#include "sdk/api/ApiResponse.h"

namespace lumo {

class PendingReward {
  public:
    enum class Kind {
        /// A level is won and its win step (OnLevelWin) has not run yet.
        LevelWin,
        /// The win step asked for the level reward; the answer has not settled it.
        LevelReward,
        /// A box is earned (every third level) and not yet opened or refused.
        Box,
        /// A box was opened by a video; its level reward is not settled yet.
        BoxReward,
        /// The newbie box is earned and its reward not settled yet.
        NewbieBox,
    };

    /// One record: a kind and the id it is kept under.
    struct Record {
        Kind kind;
        int id;
    };

    /// The PrefsStore key of `kind`'s records.
    static std::string Key(Kind kind);
    /// The ids of `kind`'s records, ascending.
    static std::vector<int> Ids(Kind kind);
    /// Whether a record (`kind`, `id`) is stored.
    static bool Has(Kind kind, int id);

    /// One transaction: removes the records `done`, stores the records `due` and runs
    /// `alongside` (more sets of the store, such as the flag or counter that marks the reward
    /// taken). False, with nothing changed, when the store refused it.
    static bool Update(const std::vector<Record>& done, const std::vector<Record>& due,
                       const std::function<void()>& alongside = {});
    /// Stores (`kind`, `id`) with `alongside` in one transaction.
    static bool Store(Kind kind, int id, const std::function<void()>& alongside = {});
    /// Removes (`kind`, `id`) with `alongside` in one transaction.
    static bool Clear(Kind kind, int id, const std::function<void()>& alongside = {});

    /// The server's answer for (`kind`, `id`): a credit (ApiResponse::Success) or a refusal
    /// (ApiResponse::Refused) clears the record with `alongside` and returns true; any other
    /// outcome (no answer, a 5xx, a 401 or 403, which refuse the credentials and not the
    /// reward) keeps it for the next launch and returns false. Logs which.
    static bool Settle(Kind kind, int id, const ApiResponse& response,
                       const std::function<void()>& alongside = {});

  private:
    // Reads or writes the id list without a transaction of its own.
    static std::vector<int> Read(Kind kind);
    static void Write(Kind kind, const std::vector<int>& ids);
};

}  // namespace lumo
