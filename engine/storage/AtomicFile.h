#pragma once
// Whole-file reads and crash-safe whole-file writes, and keeping a damaged file aside.

#include <chrono>
#include <cstddef>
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

/// The content of `path` when it is a regular file of at most `maxBytes`; nullopt and `error`
/// set otherwise. Never waits: a FIFO or device at that path is refused without being read.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error);

/// The name "<file name>.<tag>-<UTC yyyyMMddTHHmmssZ of now>" next to `path`, with "-2", "-3",
/// ... added when taken.
std::filesystem::path asideName(const std::filesystem::path& path, const std::string& tag,
                                std::chrono::system_clock::time_point now);

/// Removes the temporary files that an interrupted writeFileAtomic of `path` left next to it;
/// the number removed.
int removeStaleTemporaries(const std::filesystem::path& path);

}  // namespace engine
