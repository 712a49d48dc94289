#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string errnoText() {
    return std::strerror(errno);
}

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
    std::string temp = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file for " + path.string() + ": " + errnoText();
        return false;
    }

    auto fail = [&](const std::string& what) {
        error = what + " " + path.string() + ": " + errnoText();
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, content)) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("cannot write");
    }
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

}  // namespace engine
