#include "game/ui/LocalFormats.h"

#include <locale>
#include <sstream>

#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"

namespace lumo {
namespace {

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
    return country == "in" ? "\3\2" : "\3";
}

std::string LocalFormats::Count(long long value) {
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new Grouped(Grouping(Texts::CurrentLanguage()))));
    out << value;
    return out.str();
}

std::string LocalFormats::Date(int year, int month, int day) {
    static constexpr int kMonths[] = {TextNumber(1140), TextNumber(1141), TextNumber(1142),
                                      TextNumber(1143), TextNumber(1144), TextNumber(1145),
                                      TextNumber(1146), TextNumber(1147), TextNumber(1148),
                                      TextNumber(1149), TextNumber(1150), TextNumber(1151)};
    const int m = month < 1 || month > 12 ? 1 : month;
    return FormatString(1138, year, Texts::GetString(kMonths[m - 1]), day);
}

}  // namespace lumo
