/*
 * Keeps the ticket counts and the last consolation day in one JSON object that is read from the
 * store on first use. Callers change that object in place, and ticket changes reach the store only
 * through SaveArchive. The consolation day goes to its own key at once as well, and reading it
 * takes the later of the two copies. A separate list of recent days backs this up when the clock
 * is moved. Dates are compared as lists of numbers, never as text order.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/formats/JsonFields.h"
#include "engine/formats/JsonReaders.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/base/RecentDays.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {
namespace {

constexpr int kMaxTickets = std::numeric_limits<int>::max();

// Empty means not read yet. Unload empties it again, which ends the life of the object, so a
// reference from GetArchive or GetArchivePrize must not be kept across Unload.
std::optional<engine::Json>& Loaded() {
    static std::optional<engine::Json> archive;
    return archive;
}

// The old date makes a new archive behave as unused: a slot dated 2020-01-01 is reset on its first
// access, and the consolation counts as last taken long ago.
engine::Json Defaults() {
    auto slot = [] { return engine::Json{{"date", "2020-01-01"}, {"ticket_count", 0}}; };
    return engine::Json{{"prize_1", slot()}, {"prize_2", slot()}, {"obtain_date", "2020-01-01"}};
}

// The stored archive when every field is there with its type, else nullopt and `problems` say
// what was wrong (names only: never the stored text).
std::optional<engine::Json> Validated(const std::string& text, std::vector<std::string>& problems) {
    // Copies known fields over the defaults, so extra members in the stored text are dropped. The
    // checks go on after a bad field to collect the problems, but a single one rejects the whole
    // archive, including the fields already copied.
    std::string error;
    std::optional<engine::Json> parsed = engine::parseJsonObject(text, &error);
    if (!parsed) {
        problems.push_back(error);
        return std::nullopt;
    }
    engine::JsonFields fields(*parsed, problems);
    engine::Json archive = Defaults();
    for (const char* slot : {"prize_1", "prize_2"}) {
        const engine::Json* stored = fields.requireObject(slot);
        if (!stored) continue;
        engine::JsonFields slotFields(*stored, problems, slot);
        if (auto date = slotFields.requireText("date")) archive[slot]["date"] = *date;
        if (auto count = slotFields.requireInteger("ticket_count",
                                                   engine::json::IntRules::Exact(0, kMaxTickets)))
            archive[slot]["ticket_count"] = *count;
    }
    if (auto obtain = fields.requireText("obtain_date")) archive["obtain_date"] = *obtain;
    if (!problems.empty()) return std::nullopt;
    return archive;
}

// The "obtain_date" of stored text that is otherwise damaged, when it is still readable.
std::string SalvagedObtainDate(const std::string& text) {
    const std::optional<engine::Json> parsed = engine::parseJsonObject(text);
    const engine::Json* date = parsed ? engine::json::member(*parsed, "obtain_date") : nullptr;
    return date && date->is_string() ? date->get<std::string>() : std::string();
}

// The later of two date keys; an unreadable one loses.
std::string LaterKey(const std::string& a, const std::string& b) {
    using Archive = LumoAppLuckyDrawActivityArchive;
    // Compares numbers, since text order would put "2021-3-9" after "2021-3-10". An unreadable key
    // gives an empty list, which is smaller than any filled one, and a tie keeps `a`.
    return Archive::DateKeyParts(b) > Archive::DateKeyParts(a) ? b : a;
}

// The last day the consolation was taken: the archive's and the own key's, whichever is later.
std::string LastObtainDate(const engine::Json& archive) {
    const engine::Json* date = engine::json::member(archive, "obtain_date");
    const std::string inArchive = date && date->is_string() ? date->get<std::string>() : "";
    return LaterKey(inArchive, ArchiveStore::GetString(
                                   LumoAppLuckyDrawActivityArchive::CreateObtainDateKey(), ""));
}

// The days the consolation was taken lately: a day that comes back with a clock moved to and
// fro pays nothing again.
constexpr const char* kObtainDaysKey = "LumoAppLuckyDrawActivityObtainDays";

// The copy in the archive changes in memory only and waits for SaveArchive; the own key is written
// right here.
void StoreObtainDate(const std::string& date) {
    LumoAppLuckyDrawActivityArchive::GetArchive()["obtain_date"] = date;
    ArchiveStore::SetString(LumoAppLuckyDrawActivityArchive::CreateObtainDateKey(), date);
}

std::string SlotName(int prizeId) {
    return "prize_" + std::to_string(prizeId);
}

}  // namespace

const char* LumoAppLuckyDrawActivityArchive::CreateArchiveKey() {
    return "LumoAppLuckyDrawActivityArchive";
}

std::string LumoAppLuckyDrawActivityArchive::DefaultText() {
    return engine::toCompactJson(Defaults());
}

engine::Json& LumoAppLuckyDrawActivityArchive::GetArchive() {
    std::optional<engine::Json>& archive = Loaded();
    if (archive) return *archive;
    const std::string text = ArchiveStore::GetString(CreateArchiveKey(), "");
    if (text.empty()) {
        // Nothing has been stored yet, which is no damage, so the defaults are taken without a
        // warning.
        archive = Defaults();
    } else if (std::vector<std::string> problems; auto stored = Validated(text, problems)) {
        archive = std::move(*stored);
    } else {
        engine::log().warn(
            "lucky draw: stored archive of {} bytes is unreadable ({}); starting afresh",
            text.size(), engine::logText(problems.empty() ? "" : problems.front()));
        archive = Defaults();
        // The tickets are lost, but the day the consolation was taken stays taken.
        if (std::string date = SalvagedObtainDate(text); !DateKeyParts(date).empty())
            (*archive)["obtain_date"] = date;
    }
    return *archive;
}

engine::Json& LumoAppLuckyDrawActivityArchive::GetArchivePrize(int prizeId) {
    engine::Json& archive = GetArchive();
    const std::string name = SlotName(prizeId);
    if (!archive.contains(name) || !archive[name].is_object())
        archive[name] = engine::Json{{"date", "2020-01-01"}, {"ticket_count", 0}};
    engine::Json& slot = archive[name];
    const std::string today = LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
    // Any other day resets the count, earlier or later, because the keys are compared for
    // equality. With 2 tickets dated "2021-3-5", the first access on "2021-3-6" redates the slot
    // and sets 0. This happens in memory only, until the next save.
    if (!slot["date"].is_string() || slot["date"].get<std::string>() != today) {
        slot["date"] = today;
        slot["ticket_count"] = 0;
    }
    return slot;
}

void LumoAppLuckyDrawActivityArchive::SaveArchive() {
    ArchiveStore::SetString(CreateArchiveKey(), engine::toCompactJson(GetArchive()));
}

// Although it reads, it can change the archive, as the lookup applies the daily reset first.
int LumoAppLuckyDrawActivityArchive::TicketCount(int prizeId) {
    const engine::Json& count = GetArchivePrize(prizeId)["ticket_count"];
    return count.is_number_integer() ? count.get<int>() : 0;
}

// Changes memory only; the caller has to call SaveArchive to keep the tickets.
int LumoAppLuckyDrawActivityArchive::AddTickets(int prizeId, int incrBy) {
    const int count = TicketCount(prizeId);
    if (incrBy <= 0) return count;
    // The limit is tested by subtraction because `count + incrBy` could overflow: with a count one
    // below the maximum and an increment of 3, the sum is never formed and the result is the
    // maximum. The early return above keeps `incrBy` positive, so the subtraction can't overflow
    // either.
    const int next = count > kMaxTickets - incrBy ? kMaxTickets : count + incrBy;
    GetArchivePrize(prizeId)["ticket_count"] = next;
    return next;
}

const char* LumoAppLuckyDrawActivityArchive::CreateObtainDateKey() {
    return "LumoAppLuckyDrawActivityObtainDate";
}

// "2021-3-5" gives {2021, 3, 5}, and "2020-01-01" gives the same as "2020-1-1". One bad part makes
// the whole key unreadable; the limit of four digits keeps std::stoi within range.
std::vector<int> LumoAppLuckyDrawActivityArchive::DateKeyParts(const std::string& key) {
    std::vector<int> parts;
    size_t start = 0;
    // The condition includes the key's size so that a trailing '-' yields one more, empty part and
    // is rejected. After the last part `start` is one past the size, which ends the loop.
    while (start <= key.size()) {
        const size_t end = std::min(key.find('-', start), key.size());
        const std::string part = key.substr(start, end - start);
        if (part.empty() || part.size() > 4 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        parts.push_back(std::stoi(part));
        start = end + 1;
    }
    if (parts.size() < 3 || parts.size() > 4) return {};
    return parts;
}

// This check can also write. If the last day is 2021-3-9 and today is 2021-3-5, the last day
// becomes 3-5 and the answer is no, but 3-6 is open again; without the change the player would
// wait until 3-10.
bool LumoAppLuckyDrawActivityArchive::CanObtainToday() {
    const std::string today = LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
    const std::string last = LastObtainDate(GetArchive());
    const std::vector<int> todayParts = DateKeyParts(today);
    const std::vector<int> lastParts = DateKeyParts(last);
    if (!lastParts.empty() && lastParts > todayParts) {
        engine::log().warn(
            "lucky draw: the consolation was last taken on {}, after today {}; nothing is paid, "
            "the day is taken as today",
            last, today);
        StoreObtainDate(today);
        SaveArchive();
        return false;
    }
    // Covers the clock going back and then forward: taken on 3-5, set back to 3-4 (the last day
    // becomes 3-4), then on to 3-5 again. The date comparison alone would open 3-5 a second time.
    if (RecentDays(kObtainDaysKey).Contains(today)) return false;
    // Never taken, or a date that cannot be read: open.
    return lastParts.empty() || todayParts > lastParts;
}

// The previous day must be read before StoreObtainDate overwrites both copies. The date and the
// list of days are written in one transaction, as CanObtainToday relies on both.
std::string LumoAppLuckyDrawActivityArchive::MarkObtainedToday() {
    const std::string previous = LastObtainDate(GetArchive());
    const std::string today = LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
    ArchiveStore::Transaction([&] {
        StoreObtainDate(today);
        RecentDays(kObtainDaysKey).Add(today);
    });
    return previous;
}

void LumoAppLuckyDrawActivityArchive::RestoreObtainDate(const std::string& previous) {
    const std::string today = LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
    ArchiveStore::Transaction([&] {
        // Both marks have to go: with today still in the list, CanObtainToday would refuse even
        // though the date is back at `previous`.
        StoreObtainDate(previous);
        RecentDays(kObtainDaysKey).Remove(today);
    });
    // The stored archive may already hold today's date from a save in between. LastObtainDate
    // takes the later copy, so after a reload that date would win over the restored key unless the
    // archive is written too.
    SaveArchive();
}

void LumoAppLuckyDrawActivityArchive::Unload() {
    // Changes that were not saved are lost here.
    Loaded().reset();
}

}  // namespace lumo
