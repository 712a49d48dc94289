#include "game/ui/Texts.h"

namespace lumo {
namespace {

struct Source {
    Texts::Lookup lookup = [](int number) { return "#" + std::to_string(number); };
    Texts::Language language = []() -> const std::string& {
        static const std::string none;
        return none;
    };
};

Source& source() {
    static Source s;
    return s;
}

}  // namespace

void Texts::SetSource(Lookup lookup, Language language) {
    if (lookup) source().lookup = std::move(lookup);
    if (language) source().language = std::move(language);
}

std::string Texts::GetString(int number) {
    return source().lookup(number);
}

const std::string& Texts::CurrentLanguage() {
    return source().language();
}

}  // namespace lumo
