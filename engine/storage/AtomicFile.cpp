/*
 * Replaces whole files so that a crash leaves either the old or the new bytes, reads files back,
 * and handles what damage or an interrupted write leaves behind. A write goes through a hidden
 * temporary beside the target, then fsync, close, rename and a sync of the directory, in that
 * order. The cleanup finds leftovers by the name prefix the writer uses, so both take it from one
 * helper. Reads and writes report failure through their result and an error text; the functions
 * share no state.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

std::string errnoText() {
    return std::strerror(errno);
}

// write() may take fewer bytes than asked, so the view shrinks by n until it is empty: with 10
// bytes and a first write of 4, the next call starts at byte 4 with 6 left. On EINTR nothing was
// written and the same range is tried again.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// For "dir/save.dat" this gives ".save.dat.tmp-"; mkostemp then supplies the last six characters.
std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// Makes the rename itself durable; without this a crash can bring back the old directory entry.
bool syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string& error) {
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Same directory as the target, so that the rename never crosses file systems.
    std::string temp = (dir / (temporaryPrefix(path) + "XXXXXX")).string();
    // mkostemp replaces the XXXXXX inside temp itself, so the later rename and unlink use the name
    // that was really created.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file for " + path.string() + ": " + errnoText();
        return false;
    }

    // Builds the message before unlinking, because unlink can change errno.
    auto fail = [&](const std::string& what) {
        error = what + " " + path.string() + ": " + errnoText();
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, content)) {
        // close() can overwrite errno, which fail() reads for its message, so the cause of the
        // failed write is put back first.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot write");
    }
    // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
    // and a crash would leave an empty or partial target.
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot sync");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    if (!syncDirectory(dir)) {
        // The new content is in place; only its durability across a crash is in doubt.
        error = "cannot sync the directory of " + path.string() + ": " + errnoText();
        return false;
    }
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path.string() + ": " + errnoText();
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    const int saved = errno;
    std::fclose(file);
    if (failed) {
        errno = saved;
        error = "cannot read " + path.string() + ": " + errnoText();
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& error) {
    // Opened without waiting, so that a FIFO with no writer cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path.string() + ": " + errnoText();
        return std::nullopt;
    }
    // The checks use the open descriptor, not the path, so the file examined is the file read even
    // if the name is replaced in between.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    // The limit is checked again after each chunk, so at most one buffer beyond maxBytes is held
    // before giving up. Exactly maxBytes is accepted.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + errnoText();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > maxBytes) {  // grew while being read
            ::close(fd);
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

// At time zero, "save.dat" with tag "bad" gives "save.dat.bad-19700101T000000Z", then the same
// with "-2" up to "-999". Only a name is chosen; nothing is created or moved.
std::filesystem::path asideName(const std::filesystem::path& path, const std::string& tag,
                                std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.filename().string() + "." + tag + "-" + stamp;
    std::filesystem::path target = path.parent_path() / base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path.parent_path() / (base + "-" + std::to_string(n));
    return target;
}

// The prefix also matches the temporary of a write still in progress, so call this only while no
// writeFileAtomic of the same path is running. A directory that cannot be opened yields 0.
int removeStaleTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = temporaryPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace engine
