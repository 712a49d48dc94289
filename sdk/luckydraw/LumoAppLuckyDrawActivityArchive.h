#pragma once
// The lucky draw's stored state: tickets per offered slot per day and the day the consolation
// was last taken. One JSON object in memory for the process, written as compact text to the
// key-value store when the activity's close button is pressed.
//
//   {"prize_1":{"date":"2021-3-5","ticket_count":2},"prize_2":{...},"obtain_date":"2021-3-4"}
//
// The stored text is outside input: text that does not parse, or whose fields are missing or of
// another type, is logged and the archive starts from the defaults (nothing half-read is kept),
// except a readable "obtain_date". The day the consolation was taken is also kept under a key
// of its own, so a damaged archive never reopens it.

#include <string>
#include <vector>

#include "engine/formats/Json.h"

namespace lumo {

class LumoAppLuckyDrawActivityArchive {
  public:
    /// The archive, read from the store on first use.
    static engine::Json& GetArchive();
    /// The live object of slot `prizeId` (1 or 2), its count reset to 0 first when it belongs
    /// to another day. Changes to it are changes to the archive.
    static engine::Json& GetArchivePrize(int prizeId);
    /// Writes the archive to the store (durable at once).
    static void SaveArchive();
    /// The store key: "LumoAppLuckyDrawActivityArchive".
    static const char* CreateArchiveKey();

    /// Tickets of slot `prizeId` today (after the daily reset).
    static int TicketCount(int prizeId);
    /// Adds `incrBy` tickets to slot `prizeId` in memory, saturating at the largest count; a
    /// negative increment changes nothing. Returns the new count.
    static int AddTickets(int prizeId, int incrBy);
    /// True when today's date key is later than the day the consolation was last taken, as
    /// for the check-in: a clock moved back and forth pays nothing extra. A last day later than
    /// today (the clock was ahead) is clamped to today and pays nothing.
    static bool CanObtainToday();
    /// Marks the consolation taken today, in the archive and at once in its own store key, apart
    /// from the ticket counts: damaged ticket counts never reopen the day. Returns the last day
    /// it was taken before (for RestoreObtainDate).
    static std::string MarkObtainedToday();
    /// Gives a consolation back whose credit failed: the last day taken becomes `previous`.
    static void RestoreObtainDate(const std::string& previous);
    /// The store key of the last day taken: "LumoAppLuckyDrawActivityObtainDate".
    static const char* CreateObtainDateKey();
    /// A date key ("yyyy-M-d", "yyyy-M-d-H") as numbers in order; empty when unreadable.
    static std::vector<int> DateKeyParts(const std::string& key);

    /// The archive's default text: every date "2020-01-01", every count 0.
    static std::string DefaultText();
    /// Forgets the in-memory archive; the next use reads the store again (tests, a new store).
    static void Unload();
};

}  // namespace lumo
