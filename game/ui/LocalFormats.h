#pragma once
// Dates and counts as people write them in the user's language: "December 24, 2026",
// "24 दिसंबर 2026", "2026年12月24日"; counts grouped "12,345" in English and Chinese and by
// lakh ("1,23,456") in Hindi. The words come from the numbered tables (Texts), the grouping from
// the C++ library's numpunct.

#include <string>

namespace lumo {

class LocalFormats {
  public:
    /// A calendar date (month 1..12) in the current language.
    static std::string Date(int year, int month, int day);
    /// A day of the week and its date without the year ("Thu, May 7", "गुरु, 7 मई",
    /// "5月7日 周四"), for what belongs to one day, like the daily puzzle.
    static std::string WeekdayDate(int year, int month, int day);
    /// The short name of a day of the week, 0 = Monday .. 6 = Sunday.
    static std::string Weekday(int mondayFirst);
    /// The day of the week of a date, 0 = Monday .. 6 = Sunday.
    static int WeekdayOf(int year, int month, int day);
    /// A whole count with the current language's digit grouping.
    static std::string Count(long long value);
    /// The grouping rule of a country's numbers ("\3" or "\3\2"), as numpunct::grouping.
    static std::string Grouping(const std::string& country);
};

}  // namespace lumo
