#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Replaces the file at `path` with `content`: writes a temporary file in the same directory,
/// syncs it, renames it over the target and syncs the directory. After a crash at any point the
/// file holds either the old or the new content. False and `error` set on failure: the target
/// is then untouched and the temporary file removed, except when only the final directory sync
/// failed (the new content is in place but may not survive a crash).
bool writeFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string& error);

/// The whole content of the file at `path`; nullopt and `error` set when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
