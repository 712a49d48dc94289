#pragma once
// Numbered texts in the user's language, and the component that puts one of them into its
// object's text element when it starts.
//
// A table is the text resource "LumoLocalization/<name>" (name by country: "us" english,
// "in" hindi, "cn" chinese): one "number:text" a line, empty lines skipped, white space around
// the number and the text dropped, a text ending at a second ":". Numbers looked up by the code
// are written as literals at the call (GetString(26)) or in `stringNumber = 26`, so the content
// test can find them and check every table holds them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace lumo {

class LanguageController : public engine::Component {
  public:
    /// Folder of the text tables among the resources.
    static inline const std::string PATH_PRE = "LumoLocalization/";
    /// The table's file name for a country ("english", "hindi", "chinese"); empty for others.
    static std::string LanguageList(const std::string& country);

    /// The text with `number` in the table of the current country, loading the table on the
    /// first lookup; "没有这个值 <number>" when the table lacks it. Never throws: a lookup whose
    /// loading stopped at a bad line logs the error and yields the missing-number text.
    static std::string GetString(int number);
    /// As GetString, but nullopt when this lookup started a loading that stopped at a bad line
    /// or a missing resource, so a caller can end its step.
    static std::optional<std::string> TryGetString(int number);
    /// The text shown for a number that no table line gives.
    static std::string MissingText(int number);

    /// The result of reading one table.
    struct Table {
        std::map<int, std::string> texts;
        /// Empty when every line was read; else what stopped the reading (the line number).
        std::string error;
    };
    /// Reads a table's text by the rules above; reading stops at a line without ":", with a
    /// number that is not a 32-bit decimal, or with a number seen before.
    static Table ParseTable(std::string_view text);

    /// The country the loaded table belongs to (empty before the first lookup).
    static const std::string& LoadedCountry();
    /// Drops the loaded table, as at process start (tests).
    static void Unload();

    /// The number of the text this component shows (set with the scene).
    int stringNumber = 0;

    /// Shows text `stringNumber` in the object's text element, if it has one.
    void start() override;
};

}  // namespace lumo
