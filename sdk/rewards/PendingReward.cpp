/*
 * Keeps a set of ids per kind of reward as comma-separated text. Every change passes through
 * Update, which reads, edits and rewrites the lists inside one store transaction; Store and Clear
 * are its one-record forms, and Settle turns a server answer into a Clear or leaves the record
 * alone. Read returns the ids sorted and without duplicates, which the binary searches in Has and
 * Update depend on.
 */
#include "sdk/rewards/PendingReward.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "sdk/base/ArchiveStore.h"

namespace lumo {
namespace {

// These names are part of the stored keys, so renaming one would leave the records already saved
// under it unread.
const char* KindName(PendingReward::Kind kind) {
    switch (kind) {
        case PendingReward::Kind::LevelWin:
            return "level_win";
        case PendingReward::Kind::LevelReward:
            return "level_reward";
        case PendingReward::Kind::Box:
            return "box";
        case PendingReward::Kind::BoxReward:
            return "box_reward";
        case PendingReward::Kind::NewbieBox:
            return "newbie_box";
    }
    return "unknown";
}

}  // namespace

std::string PendingReward::Key(Kind kind) {
    return std::string("PendingReward/") + KindName(kind);
}

std::vector<int> PendingReward::Read(Kind kind) {
    const std::string key = Key(kind);
    const std::string text = ArchiveStore::GetString(key.c_str(), "");
    std::vector<int> ids;
    size_t at = 0;
    // For "3,6" the first pass reads 3 and moves to position 2, the second reads 6 and moves to 4,
    // past the end. Empty text gives no ids.
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        int id = 0;
        const char* first = text.data() + at;
        const char* last = text.data() + end;
        const auto [ptr, ec] = std::from_chars(first, last, id);
        // One bad field, such as "3x", a negative number or the gap in "3,,6", discards the whole
        // list; the stored text stays until the next Write.
        if (ec != std::errc() || ptr != last || id < 0) {
            engine::log().error("PendingReward: {} is damaged; its records are dropped", key);
            return {};
        }
        ids.push_back(id);
        at = end + 1;
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void PendingReward::Write(Kind kind, const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    // An empty list is stored as empty text, which Read takes as no records.
    ArchiveStore::SetString(Key(kind).c_str(), text);
}

std::vector<int> PendingReward::Ids(Kind kind) {
    return Read(kind);
}

bool PendingReward::Has(Kind kind, int id) {
    const auto ids = Read(kind);
    return std::binary_search(ids.begin(), ids.end(), id);
}

bool PendingReward::Update(const std::vector<Record>& done, const std::vector<Record>& due,
                           const std::function<void()>& alongside) {
    // Removals come before additions, so a record named in both lists ends up stored. The list is
    // read afresh for each record, so several of one kind build on each other.
    const bool stored = ArchiveStore::Transaction([&] {
        for (const Record& r : done) {
            auto ids = Read(r.kind);
            const auto end = std::remove(ids.begin(), ids.end(), r.id);
            if (end == ids.end()) continue;
            ids.erase(end, ids.end());
            Write(r.kind, ids);
        }
        for (const Record& r : due) {
            auto ids = Read(r.kind);
            if (std::binary_search(ids.begin(), ids.end(), r.id)) continue;
            // Inserting at the upper bound keeps the order: 6 added to 3,9 gives 3,6,9.
            ids.insert(std::upper_bound(ids.begin(), ids.end(), r.id), r.id);
            Write(r.kind, ids);
        }
        // Runs even when no list changed, for example when the record to remove was already gone.
        if (alongside) alongside();
    });
    std::string what;
    for (const Record& r : done) what += fmt::format(" -{} {}", KindName(r.kind), r.id);
    for (const Record& r : due) what += fmt::format(" +{} {}", KindName(r.kind), r.id);
    if (stored)
        engine::log().info("PendingReward:{}", what);
    else
        engine::log().error("PendingReward: not stored:{}", what);
    return stored;
}

bool PendingReward::Store(Kind kind, int id, const std::function<void()>& alongside) {
    return Update({}, {{kind, id}}, alongside);
}

bool PendingReward::Clear(Kind kind, int id, const std::function<void()>& alongside) {
    return Update({{kind, id}}, {}, alongside);
}

bool PendingReward::Settle(Kind kind, int id, const ApiResponse& response,
                           const std::function<void()>& alongside) {
    std::string why;
    // Passes on Clear's result, so a credited reward also returns false when the store refused the
    // removal.
    if (response.Success(&why)) return Clear(kind, id, alongside);
    // A refusal of the credentials (a token expired or not yet there) is none of the reward:
    // the same request with a fresh token would be paid.
    const bool credentials = response.status == 401 || response.status == 403;
    if (response.Refused() && !credentials) {
        engine::log().warn("PendingReward: {} {} refused by the server ({})", KindName(kind), id,
                           why);
        return Clear(kind, id, alongside);
    }
    // The record is untouched here and `alongside` does not run.
    engine::log().warn("PendingReward: {} {} stays pending: {}", KindName(kind), id, why);
    return false;
}

}  // namespace lumo
