#pragma once
// Where the framework and the puzzle read their numbered texts and the language they are in.
// The tables belong to the program that assembles the game (it points this at its language
// tables once, before the first screen is built); until then a text reads as its number, so a
// bare framework still shows which text a label wants.

#include <functional>
#include <string>

namespace lumo {

class Texts {
  public:
    using Lookup = std::function<std::string(int number)>;
    /// The current language's key; a change of it redraws every bound text.
    using Language = std::function<const std::string&()>;

    /// Replaces the source of texts and of the language.
    static void SetSource(Lookup lookup, Language language);

    /// Text `number` in the current language.
    static std::string GetString(int number);
    /// The current language's key (empty before a source is set).
    static const std::string& CurrentLanguage();
};

}  // namespace lumo
