#include "sdk/base/RecentDays.h"

#include <algorithm>

#include "sdk/base/ArchiveStore.h"

namespace lumo {

RecentDays::RecentDays(const char* key) : key_(key) {
    const std::string text = ArchiveStore::GetString(key_, "");
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start) days_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (days_.size() > kKept) days_.erase(days_.begin(), days_.end() - kKept);
}

bool RecentDays::Contains(const std::string& day) const {
    return std::find(days_.begin(), days_.end(), day) != days_.end();
}

void RecentDays::Add(const std::string& day) {
    if (day.empty() || day.find(',') != std::string::npos || Contains(day)) return;
    days_.push_back(day);
    if (days_.size() > kKept) days_.erase(days_.begin(), days_.end() - kKept);
    Store();
}

void RecentDays::Remove(const std::string& day) {
    const auto end = std::remove(days_.begin(), days_.end(), day);
    if (end == days_.end()) return;
    days_.erase(end, days_.end());
    Store();
}

void RecentDays::Store() const {
    std::string text;
    for (const std::string& d : days_) text += (text.empty() ? "" : ",") + d;
    ArchiveStore::SetString(key_, text);
}

}  // namespace lumo
