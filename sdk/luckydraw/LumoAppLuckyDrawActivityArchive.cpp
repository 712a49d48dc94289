#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/formats/JsonFields.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {
namespace {

constexpr int kMaxTickets = std::numeric_limits<int>::max();

std::optional<engine::Json>& Loaded() {
    static std::optional<engine::Json> archive;
    return archive;
}

engine::Json Defaults() {
    auto slot = [] { return engine::Json{{"date", "2020-01-01"}, {"ticket_count", 0}}; };
    return engine::Json{{"prize_1", slot()}, {"prize_2", slot()}, {"obtain_date", "2020-01-01"}};
}

// The stored archive when every field is there with its type, else nullopt and `problems` say
// what was wrong (names only: never the stored text).
std::optional<engine::Json> Validated(const std::string& text, std::vector<std::string>& problems) {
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
        archive = Defaults();
    } else if (std::vector<std::string> problems; auto stored = Validated(text, problems)) {
        archive = std::move(*stored);
    } else {
        engine::log().warn(
            "lucky draw: stored archive of {} bytes is unreadable ({}); starting afresh",
            text.size(), engine::logText(problems.empty() ? "" : problems.front()));
        archive = Defaults();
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
    if (!slot["date"].is_string() || slot["date"].get<std::string>() != today) {
        slot["date"] = today;
        slot["ticket_count"] = 0;
    }
    return slot;
}

void LumoAppLuckyDrawActivityArchive::SaveArchive() {
    ArchiveStore::SetString(CreateArchiveKey(), engine::toCompactJson(GetArchive()));
}

int LumoAppLuckyDrawActivityArchive::TicketCount(int prizeId) {
    const engine::Json& count = GetArchivePrize(prizeId)["ticket_count"];
    return count.is_number_integer() ? count.get<int>() : 0;
}

int LumoAppLuckyDrawActivityArchive::AddTickets(int prizeId, int incrBy) {
    const int count = TicketCount(prizeId);
    if (incrBy <= 0) return count;
    const int next = count > kMaxTickets - incrBy ? kMaxTickets : count + incrBy;
    GetArchivePrize(prizeId)["ticket_count"] = next;
    return next;
}

bool LumoAppLuckyDrawActivityArchive::CanObtainToday() {
    const engine::Json& date = GetArchive()["obtain_date"];
    return !date.is_string() ||
           date.get<std::string>() != LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
}

void LumoAppLuckyDrawActivityArchive::MarkObtainedToday() {
    GetArchive()["obtain_date"] = LumoAppLuckyDrawActivityUtility::CreateCurrentDate();
}

void LumoAppLuckyDrawActivityArchive::Unload() {
    Loaded().reset();
}

}  // namespace lumo
