/*
 * Presents the ledger as JSON or as text for a terminal, either one account with its entries or
 * the list of all accounts. The text forms are made from the JSON ones, so both show the same
 * values, and a key renamed in one must be renamed in the other. Device ids and environments stay
 * unchanged in the JSON and are masked only in the text. "Today" comes from the time given at
 * construction, not from the clock.
 */
#include "tools/lumo-sandbox/LedgerReport.h"

#include <fmt/format.h>

#include <ctime>

namespace lumo::sandbox {
namespace {

constexpr std::int64_t kDay = 86400;

// Rounds down to midnight UTC, also for negative times: 172799 gives 86400. It must agree with the
// ledger's own rounding, because AdGrantedOn compares the result with the stored day.
std::int64_t dayStart(std::int64_t unixSeconds) {
    return unixSeconds - ((unixSeconds % kDay) + kDay) % kDay;
}

// Device ids come from requests: their control characters are not sent to a terminal.
std::string printable(const std::string& text) {
    // Replaces byte for byte, so an escape (0x1b) becomes "?" and the length stays. The cast to
    // unsigned keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and so as
    // control characters.
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

}  // namespace

// A Ledger cannot be copied, so the one passed in must outlive the report.
LedgerReport::LedgerReport(Ledger& ledger, const SandboxEconomy& economy, std::int64_t now)
    : ledger_(ledger), economy_(economy), now_(now) {}

std::string LedgerReport::IsoUtc(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    // A four-digit year takes 20 characters and the terminator: 86400 gives
    // "1970-01-02T00:00:00Z".
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

engine::Json LedgerReport::DeviceJson(const Account& account) {
    engine::Json report = engine::Json::object();
    report["device_id"] = account.deviceId;
    report["environment"] = account.environment;
    const std::int64_t today = dayStart(now_);
    std::int64_t balance = 0;
    std::int64_t granted = 0;
    std::vector<Ledger::Entry> list;
    // One read transaction covers all three, so the balance matches the listed entries even if a
    // credit is committed meanwhile. The JSON is built afterwards, which keeps the transaction
    // short.
    ledger_.InReadTransaction([&] {
        balance = ledger_.Balance(account);
        granted = ledger_.AdGrantedOn(account, today);
        list = ledger_.Entries(account);
    });
    report["balance"] = balance;
    engine::Json ads = engine::Json::object();
    // The first ten characters of the timestamp are its date.
    ads["date"] = IsoUtc(today).substr(0, 10);
    ads["granted"] = granted;
    ads["limit"] = economy_.adDailyMax;
    report["ad_grants_today"] = std::move(ads);
    engine::Json entries = engine::Json::array();
    for (const Ledger::Entry& e : list) {
        engine::Json entry = engine::Json::object();
        entry["id"] = e.id;
        entry["at"] = IsoUtc(e.createdAt);
        entry["reason"] = e.reason;
        entry["amount"] = e.amount;
        // An entry without a claim gets an explicit null, which DeviceText prints as an empty
        // column.
        entry["claim"] = e.claim ? engine::Json(*e.claim) : engine::Json(nullptr);
        entries.push_back(std::move(entry));
    }
    report["entries"] = std::move(entries);
    return report;
}

std::string LedgerReport::DeviceText(const Account& account) {
    const engine::Json report = DeviceJson(account);
    const engine::Json& ads = report["ad_grants_today"];
    std::string out =
        fmt::format("device {} ({})\nbalance {} ZED\nad grants on {} (UTC): {} of {} ZED\n",
                    printable(account.deviceId), printable(account.environment),
                    report["balance"].get<std::int64_t>(), ads["date"].get<std::string>(),
                    ads["granted"].get<std::int64_t>(), ads["limit"].get<std::int64_t>());
    const engine::Json& entries = report["entries"];
    if (entries.empty()) return out + "no entries\n";
    out += fmt::format("{:>6}  {:<20}  {:<8}  {:>10}  {}\n", "id", "time (UTC)", "reason", "amount",
                       "claim");
    // The widths repeat those of the heading above and must change with them; 20 is the length of
    // an IsoUtc time.
    for (const engine::Json& e : entries)
        out += fmt::format("{:>6}  {:<20}  {:<8}  {:>10}  {}\n", e["id"].get<std::int64_t>(),
                           e["at"].get<std::string>(), e["reason"].get<std::string>(),
                           e["amount"].get<std::int64_t>(),
                           e["claim"].is_string() ? e["claim"].get<std::string>() : "");
    return out;
}

engine::Json LedgerReport::DevicesJson() {
    engine::Json devices = engine::Json::array();
    // Keeps the ledger's order, by device id and then environment, so the accounts of one device
    // stand together.
    for (const Ledger::Device& d : ledger_.Devices()) {
        engine::Json device = engine::Json::object();
        device["device_id"] = d.deviceId;
        device["environment"] = d.environment;
        device["balance"] = d.balance;
        device["entries"] = d.entries;
        devices.push_back(std::move(device));
    }
    return devices;
}

std::string LedgerReport::DevicesText() {
    const engine::Json devices = DevicesJson();
    // An empty ledger gives this line alone, without the heading.
    if (devices.empty()) return "no devices\n";
    std::string out = fmt::format("{:<40}  {:<14}  {:>12}  {:>8}\n", "device", "environment",
                                  "balance", "entries");
    for (const engine::Json& d : devices)
        out += fmt::format("{:<40}  {:<14}  {:>12}  {:>8}\n",
                           printable(d["device_id"].get<std::string>()),
                           printable(d["environment"].get<std::string>()),
                           d["balance"].get<std::int64_t>(), d["entries"].get<std::int64_t>());
    return out;
}

}  // namespace lumo::sandbox
