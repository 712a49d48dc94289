#pragma once
// What `lumo-sandbox --report DEVICE` and `--devices` print: a device's ledger, or the list of
// devices, as text for people or as JSON for scripts and tests. Never a token or a key.

#include "engine/formats/Json.h"
#include "tools/lumo-sandbox/Ledger.h"
#include "tools/lumo-sandbox/SandboxEconomy.h"

#include <cstdint>
#include <string>

namespace lumo::sandbox {

class LedgerReport {
  public:
    /// `now` (Unix seconds) fixes the UTC day whose ad grants the report sums.
    LedgerReport(Ledger& ledger, const SandboxEconomy& economy, std::int64_t now);

    /// {"device_id", "environment", "balance", "ad_grants_today": {"date", "granted", "limit"},
    /// "entries": [{"id", "at", "reason", "amount", "claim"}...]}, oldest entry first; "claim"
    /// is null for an entry without one, "at" an ISO UTC time. Read in one transaction: the
    /// balance is the sum of the entries listed, whatever the server writes meanwhile.
    engine::Json DeviceJson(const Account& account);
    /// The same as aligned text lines.
    std::string DeviceText(const Account& account);

    /// [{"device_id", "environment", "balance", "entries"}...] by device id, then environment.
    engine::Json DevicesJson();
    std::string DevicesText();

    /// "2026-05-01T09:30:00Z".
    static std::string IsoUtc(std::int64_t unixSeconds);

  private:
    Ledger& ledger_;
    SandboxEconomy economy_;  // a copy: callers pass temporaries
    std::int64_t now_;
};

}  // namespace lumo::sandbox
