// Feeds arbitrary bytes to the text-table reader: it must return without crashing, and what it
// keeps must follow the table rules (no ":" in a text, no white space at either end).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/common/LanguageController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = lumo::LanguageController::ParseTable(text);
    for (const auto& [number, value] : table.texts) {
        if (value.find(':') != std::string::npos || value.find('\n') != std::string::npos)
            std::abort();
        if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) std::abort();
    }
    return 0;
}
