#pragma once
// The days on which a once-a-day payment was made lately, kept in one store key. A clock moved
// back and forth can make "today is later than the last day" true again for a day that was
// paid already (the last day was clamped back in between); this list says it was.

#include <string>
#include <vector>

namespace lumo {

class RecentDays {
  public:
    /// Days kept: a month, longer than any clock move worth guarding against.
    static constexpr size_t kKept = 31;

    /// The days stored under `key` ("day,day,...", oldest first).
    explicit RecentDays(const char* key);

    /// True when `day` (a date text as the payment writes it) is among the kept days.
    bool Contains(const std::string& day) const;
    /// Adds `day` (once) and stores the list at once, dropping the oldest past kKept.
    void Add(const std::string& day);
    /// Removes `day` (a payment that was given back) and stores the list at once.
    void Remove(const std::string& day);
    /// The kept days, oldest first.
    const std::vector<std::string>& Days() const { return days_; }

  private:
    void Store() const;

    const char* key_;
    std::vector<std::string> days_;
};

}  // namespace lumo
