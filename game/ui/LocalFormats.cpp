/*
 * Turns dates and counts into text for the current language. Words and patterns come from the
 * numbered texts, and FormatString fills the patterns in; digit grouping goes through a numpunct
 * facet on a stream. Out-of-range months and weekdays fall back to the first table entry instead
 * of reading past the array.
 */
#include "game/ui/LocalFormats.h"

#include <chrono>
#include <locale>
#include <sstream>

#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"

namespace lumo {
namespace {

constexpr int kMonths[] = {TextNumber(1140), TextNumber(1141), TextNumber(1142), TextNumber(1143),
                           TextNumber(1144), TextNumber(1145), TextNumber(1146), TextNumber(1147),
                           TextNumber(1148), TextNumber(1149), TextNumber(1150), TextNumber(1151)};
constexpr int kWeekdays[] = {TextNumber(2001), TextNumber(2002), TextNumber(2003), TextNumber(2004),
                             TextNumber(2005), TextNumber(2006), TextNumber(2007)};

std::string MonthName(int month) {
    return Texts::GetString(kMonths[month < 1 || month > 12 ? 0 : month - 1]);
}

class Grouped : public std::numpunct<char> {
  public:
    explicit Grouped(std::string grouping) : grouping_(std::move(grouping)) {}

  protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return grouping_; }

  private:
    std::string grouping_;
};

}  // namespace

std::string LocalFormats::Grouping(const std::string& country) {
    // Groups count from the right and the last size repeats: 1234567 becomes 12,34,567 with "\3\2"
    // and 1,234,567 with "\3".
    return country == "in" ? "\3\2" : "\3";
}

std::string LocalFormats::Count(long long value) {
    std::ostringstream out;
    // The locale owns the facet and deletes it, so the bare new doesn't leak.
    out.imbue(std::locale(std::locale::classic(), new Grouped(Grouping(Texts::CurrentLanguage()))));
    out << value;
    return out.str();
}

std::string LocalFormats::Date(int year, int month, int day) {
    // Arguments are numbered, so each language's pattern can put year, month and day in its own
    // order.
    return FormatString(1138, year, MonthName(month), day);
}

int LocalFormats::WeekdayOf(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // An impossible date such as February 30 counts as Monday.
    if (!date.ok()) return 0;
    // ISO numbers Monday 1 to Sunday 7; subtracting one gives the index into kWeekdays.
    return static_cast<int>(weekday(sys_days(date)).iso_encoding()) - 1;
}

std::string LocalFormats::Weekday(int mondayFirst) {
    return Texts::GetString(kWeekdays[mondayFirst < 0 || mondayFirst > 6 ? 0 : mondayFirst]);
}

std::string LocalFormats::WeekdayDate(int year, int month, int day) {
    return FormatString(2008, Weekday(WeekdayOf(year, month, day)), MonthName(month), day);
}

}  // namespace lumo
