/*
 * Tracks a cash credit from the moment it is requested until it is known to be paid or not. Write
 * stores the record and Settle takes the answer; when none came, Resolve fetches the balance and
 * Apply compares it with the stored one. ResolveAll sends leftover records down the same path. The
 * give-back functions must be set before either entry is used, because a record is cleared even
 * when its kind has none.
 */
#include "sdk/rewards/PendingCredit.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {
namespace {

constexpr std::array kKinds{PendingCredit::Kind::CheckInDay, PendingCredit::Kind::Consolation};

std::string KeyOf(PendingCredit::Kind kind) {
    return kind == PendingCredit::Kind::CheckInDay ? "PendingCredit/checkin"
                                                   : "PendingCredit/consolation";
}

const char* NameOf(PendingCredit::Kind kind) {
    return kind == PendingCredit::Kind::CheckInDay ? "check-in day" : "consolation";
}

// Returns a reference so that SetGiveBack can assign through it; the slots are built on first use,
// whatever the order of static initialisation.
PendingCredit::GiveBack& GiveBackOf(PendingCredit::Kind kind) {
    static PendingCredit::GiveBack slots[2];
    return slots[kind == PendingCredit::Kind::CheckInDay ? 0 : 1];
}

// from_chars stops quietly at the first foreign character, so "12x" would read as 12; comparing
// the end rejects it. Empty and overflowing text fail through the error code.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void PendingCredit::SetGiveBack(Kind kind, GiveBack giveBack) {
    GiveBackOf(kind) = std::move(giveBack);
}

void PendingCredit::Write(Kind kind, int amountZED, const std::string& undo) {
    const std::string key = KeyOf(kind);
    ArchiveStore::SetString(key.c_str(),
                            fmt::format("{}:{}:{}", amountZED, LumoGameUtils::CashBalance(), undo));
}

std::optional<PendingCredit::Record> PendingCredit::Read(Kind kind) {
    const std::string key = KeyOf(kind);
    const std::string text = ArchiveStore::GetString(key.c_str(), "");
    if (text.empty()) return std::nullopt;
    const size_t a = text.find(':');
    // Without a first colon this is npos too, so the single test of b covers both, and it must
    // come first because the later substr calls rely on both positions.
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    Record record;
    if (b == std::string::npos ||
        !ParseInt(std::string_view(text).substr(0, a), record.amountZED) ||
        !ParseInt(std::string_view(text).substr(a + 1, b - a - 1), record.balanceBefore)) {
        engine::log().warn("PendingCredit: the {} record is damaged; dropped", NameOf(kind));
        Clear(kind);
        return std::nullopt;
    }
    // Everything after the second colon belongs to the undo text, which may hold colons itself:
    // "500:1200:3:x" gives 500, 1200 and "3:x".
    record.undo = text.substr(b + 1);
    return record;
}

void PendingCredit::Clear(Kind kind) {
    const std::string key = KeyOf(kind);
    ArchiveStore::SetString(key.c_str(), "");
}

bool PendingCredit::Settle(Kind kind, const ApiResponse& response) {
    std::string why;
    if (response.Success(&why)) {
        Clear(kind);
        return true;
    }
    if (response.answered()) {
        // The server answered and did not credit it: the reward is there to take again.
        const auto record = Read(kind);
        // Cleared only after the read above, since the undo text exists nowhere else, and before
        // the give-back, which may then write a new record.
        Clear(kind);
        if (record && GiveBackOf(kind)) GiveBackOf(kind)(record->undo);
        return false;
    }
    engine::log().warn("PendingCredit: no answer for the {} credit; the balance decides",
                       NameOf(kind));
    Resolve(kind);
    return false;
}

void PendingCredit::ResolveAll() {
    for (Kind kind : kKinds)
        if (Read(kind)) Resolve(kind);
}

void PendingCredit::Resolve(Kind kind) {
    // Only the kind is captured; Apply reads the record again when the balance arrives.
    LumoAppApi::GetCashBalance([kind](const ApiResponse& response) {
        std::string why;
        const auto body = response.Success(&why);
        const auto balance = body ? ApiResponse::RequiredInt32(*body, "balance") : std::nullopt;
        if (!balance) {
            // Still unknown: the record waits for the next launch.
            engine::log().warn("PendingCredit: the {} stays pending, no balance: {}", NameOf(kind),
                               body ? std::string("no \"balance\"") : why);
            return;
        }
        Apply(kind, *balance);
    });
}

void PendingCredit::Apply(Kind kind, int serverBalance) {
    const auto record = Read(kind);
    // The record may have been settled while the balance was on its way; then this answer changes
    // nothing.
    if (!record) return;
    Clear(kind);
    // With 1200 stored, a balance of 1200 gives the reward back, while 1700 counts as credited.
    if (serverBalance == record->balanceBefore) {
        engine::log().info("PendingCredit: the {} of {} ZED was not credited; it is offered again",
                           NameOf(kind), record->amountZED);
        if (GiveBackOf(kind)) GiveBackOf(kind)(record->undo);
    } else {
        engine::log().info(
            "PendingCredit: the {} of {} ZED was credited (the balance moved from {} to {})",
            NameOf(kind), record->amountZED, record->balanceBefore, serverBalance);
    }
    LumoGameUtils::CashBalance(serverBalance);
}

}  // namespace lumo
