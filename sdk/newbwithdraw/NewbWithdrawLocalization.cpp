/*
 * Turns comma-separated resources into the process-wide tables that the rest of the programme
 * looks up by position. ReadDesInfo empties everything, loads the text table, copies its rows into
 * named lists, then loads the three integer tables. Position is the only key: a line's number
 * selects the row or day and a field's number selects the entry or task, so moving a line or field
 * in a resource changes its meaning. Lookups outside a table give an empty text or 0 instead of
 * failing.
 */
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"

#include <charconv>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/resources/Resources.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {
namespace {

// Returns at least one part, even for an empty text, and keeps empty parts: "a,,b" gives "a", ""
// and "b". ParseTextTable relies on this when it erases the first field.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return parts;
}

// A line may end in a carriage return when the file was saved on another system.
std::string withoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // The first search found a character that is not blank, so the last search finds one too and
    // the length is at least 1.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::string> loadResource(const std::string& path) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        engine::log().error("newbie withdraw: no engine to load {}", path);
        return std::nullopt;
    }
    auto text = engine->resources().loadText(path);
    if (!text) engine::log().error("newbie withdraw: the table {} is missing", path);
    return text;
}

// A table with too few lines yields an empty row here instead of an access out of range.
std::vector<std::string> row(const std::vector<std::vector<std::string>>& rows, size_t index) {
    return index < rows.size() ? rows[index] : std::vector<std::string>{};
}

}  // namespace

std::string NewbWithdrawLocalization::LanguageFolder() {
    return LumoAppEnvironment::isOversea ? "en" : "cn";
}

std::vector<std::vector<std::string>> NewbWithdrawLocalization::ParseTextTable(
    const std::string& text) {
    std::vector<std::string> lines = split(text, '\n');
    // A final line feed is not a row of its own.
    if (!lines.empty() && withoutCarriageReturn(lines.back()).empty()) lines.pop_back();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        // The line "Days,Day 1,Day 2" becomes the row "Day 1", "Day 2". A blank line in the middle
        // becomes an empty row, which keeps the numbers of the rows after it.
        std::vector<std::string> fields = split(withoutCarriageReturn(line), ',');
        fields.erase(fields.begin());  // the label
        rows.push_back(std::move(fields));
    }
    return rows;
}

NewbWithdrawLocalization::ValueTable NewbWithdrawLocalization::ParseValueTable(
    const std::string& text, const std::string& what) {
    ValueTable table;
    std::vector<std::string> lines = split(text, '\n');
    // An empty text splits into one empty line, which is dropped here, so it gives an empty table
    // rather than a day 0 with a bad field.
    if (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    for (size_t day = 0; day < lines.size(); ++day) {
        // The text "3,5" followed by a line "4" gives day 0 the values 3 and 5 for tasks 0 and 1,
        // and day 1 the value 4 for task 0.
        auto& values = table[static_cast<int>(day)];
        const std::vector<std::string> fields = split(lines[day], ',');
        for (size_t task = 0; task < fields.size(); ++task) {
            // Trimming also removes a carriage return left on the last field of a line, which
            // would otherwise stand behind the digits.
            const auto number =
                engine::json::parseInt(trimmed(fields[task]), engine::json::IntRules::Strict());
            int value = number ? static_cast<int>(*number) : 0;
            if (!number) {
                engine::log().error("newbie withdraw: {} line {} field {} is no integer", what, day,
                                    task);
                value = 0;
            }
            values[static_cast<int>(task)] = value;
        }
    }
    return table;
}

void NewbWithdrawLocalization::ReadValueInfo(const std::string& path, ValueTable& table) {
    // Cleared before loading, so a missing resource leaves an empty table and not the previous
    // contents.
    table.clear();
    if (auto text = loadResource(path)) table = ParseValueTable(*text, path);
}

void NewbWithdrawLocalization::ReadDesInfo() {
    Clear();
    if (auto text = loadResource(LanguageFolder() + "/NewbWithdrawDes"))
        TotalDesList = ParseTextTable(*text);
    // The named lists are copies; a later change to TotalDesList does not reach them.
    DaysInfoList = row(TotalDesList, 0);
    TaskDesList = row(TotalDesList, 1);
    RewardDesList = row(TotalDesList, 2);
    TaskButtunStatusList = row(TotalDesList, 3);
    NewbWithdrawUIWindowTextList = row(TotalDesList, 4);
    NewbWithdrawRewardUIWindowTextList = row(TotalDesList, 5);
    NewbWithdrawToastTipList = row(TotalDesList, 6);
    // Replaces both window rows outright. If the table has no rows 7 and 8, these captions end up
    // empty; there is no fallback to rows 4 and 5.
    if (LumoAppEnvironment::isOversea && LumoAppEnvironment::country == "in") {
        NewbWithdrawUIWindowTextList = row(TotalDesList, 7);
        NewbWithdrawRewardUIWindowTextList = row(TotalDesList, 8);
    }
    ReadValueInfo("NewbWithdrawRewardValue", newbWithDrawRewardValueDictionary);
    ReadValueInfo("NewbWithdrawTaskValue", newbWithDrawTaskValueDictionary);
    ReadValueInfo("NewbWithdrawTaskType", newbWithDrawTaskTypeDictionary);
}

std::string NewbWithdrawLocalization::Entry(const std::vector<std::string>& list, int index) {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        return list[static_cast<size_t>(index)];
    engine::log().error("newbie withdraw: a text table row lacks entry {}", index);
    return {};
}

int NewbWithdrawLocalization::Value(const ValueTable& table, int day, int taskId) {
    const auto line = table.find(day);
    // A gap in the table and a stored 0 look the same to the caller.
    if (line == table.end()) return 0;
    const auto value = line->second.find(taskId);
    return value == line->second.end() ? 0 : value->second;
}

std::string NewbWithdrawLocalization::Format(const std::string& format,
                                             const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                const std::string number = format.substr(i + 1, close - i - 1);
                size_t index = 0;
                const auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), index);
                // The whole text between the braces must be a number with a matching argument.
                // With the arguments "3" and "2", "({1}/{0})" becomes "(2/3)", while "{x}", "{1x}"
                // and "{7}" stay as written.
                if (error == std::errc() && end == number.data() + number.size() &&
                    index < args.size()) {
                    out += args[index];
                    // Jumps past the closing brace, so braces inside an inserted argument are not
                    // expanded again.
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

void NewbWithdrawLocalization::Clear() {
    TotalDesList.clear();
    DaysInfoList.clear();
    TaskDesList.clear();
    RewardDesList.clear();
    TaskButtunStatusList.clear();
    NewbWithdrawUIWindowTextList.clear();
    NewbWithdrawRewardUIWindowTextList.clear();
    NewbWithdrawToastTipList.clear();
    newbWithDrawTaskValueDictionary.clear();
    newbWithDrawRewardValueDictionary.clear();
    newbWithDrawTaskTypeDictionary.clear();
}

}  // namespace lumo
