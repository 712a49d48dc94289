/*
 * Exchanges protocol lines with the host over two descriptors. Outgoing calls are encoded and
 * written on the caller's thread; a call that wants a result first leaves its handler in the
 * pending map under a new id. The reader thread polls the input and a stop pipe, cuts the bytes
 * into lines and passes each parsed line to the message handler or to the pending handler with its
 * id. start() launches that thread; stop() wakes it through the pipe and joins it.
 */
#include "sdk/base/StdioHostTransport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/base/HostLine.h"
#include "sdk/base/HostLineSplitter.h"

namespace lumo {

StdioHostTransport::StdioHostTransport(int inputFd, int outputFd, Handlers handlers)
    : inputFd_(inputFd), outputFd_(outputFd), handlers_(std::move(handlers)) {
    // The pipe lets stop() wake a poll that waits without a timeout. If it cannot be created, both
    // ends stay -1 and the reader watches the input alone.
    if (::pipe(stopPipe_) != 0) {
        engine::log().error("host transport: cannot create its stop pipe: {}",
                            std::strerror(errno));
        stopPipe_[0] = stopPipe_[1] = -1;
    }
}

StdioHostTransport::~StdioHostTransport() {
    // The reader uses the pipe and the members of this object, so it must be joined before the
    // descriptors are closed.
    stop();
    for (int fd : stopPipe_)
        if (fd >= 0) ::close(fd);
}

std::shared_ptr<StdioHostTransport> StdioHostTransport::ForEngine(engine::Engine& engine,
                                                                  int inputFd, int outputFd) {
    Handlers handlers;
    handlers.onMessage = [&engine](std::string object, std::string method, std::string text) {
        engine.postMessage(std::move(object), std::move(method), std::move(text));
    };
    handlers.onEndOfInput = [&engine] {
        engine.post([&engine] {
            engine::log().info("host closed its input: saving and quitting");
            engine.notifyApplicationQuit();
            engine.quit();
        });
    };
    return std::make_shared<StdioHostTransport>(inputFd, outputFd, std::move(handlers));
}

void StdioHostTransport::start() {
    // The exchange lets exactly one caller through. The flag is never cleared, so a stopped
    // transport does not start again.
    if (started_.exchange(true)) return;
    reader_ = std::thread([this] { readLoop(); });
}

void StdioHostTransport::stop() {
    // Not joinable means never started or already joined. Don't call this from a handler that runs
    // on the reader thread: the thread would be joining itself.
    if (!reader_.joinable()) return;
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &byte, 1);
    }
    reader_.join();
}

void StdioHostTransport::call(const std::string& method, const std::vector<HostArg>& args) {
    writeLine(HostLine::EncodeCall(method, args));
}

void StdioHostTransport::callForResult(const std::string& method, const std::vector<HostArg>& args,
                                       ResultHandler onResult) {
    // The write happens under the same lock as the registration, so the ids go out in order and
    // an answer can never arrive before its call is pending.
    std::lock_guard lock(pendingMutex_);
    const int64_t id = nextId_++;
    pending_[id] = std::move(onResult);
    writeLine(HostLine::EncodeCall(method, args, id));
}

size_t StdioHostTransport::pendingResults() const {
    std::lock_guard lock(pendingMutex_);
    return pending_.size();
}

void StdioHostTransport::writeLine(const std::string& line) {
    // callForResult gets here holding pendingMutex_, so the lock order is pendingMutex_ first,
    // then writeMutex_. Taking them the other way round could deadlock.
    std::lock_guard lock(writeMutex_);
    if (writeFailed_) return;
    std::string data = line;
    data += '\n';
    size_t done = 0;
    // write() may accept only part of the line, so each pass continues at `done`: if 40 of 100
    // bytes go out, the next pass offers the remaining 60.
    while (done < data.size()) {
        const ssize_t n = ::write(outputFd_, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The failure may have left half a line at the host. The flag is permanent, so no
            // later line gets appended to that fragment.
            writeFailed_ = true;
            engine::log().error(
                "host transport: cannot write to the host ({}); later calls are "
                "dropped",
                std::strerror(errno));
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void StdioHostTransport::readLoop() {
    HostLineSplitter lines;
    const HostLineSplitter::LineHandler onLine = [this](std::string line) { handleLine(line); };
    const HostLineSplitter::DropHandler onDrop = [](std::size_t bytes) {
        // Never the content: it may be a user info with its secrets.
        engine::log().warn("host line dropped: {} bytes, over the limit of {} bytes", bytes,
                           HostLineSplitter::kMaxLineBytes);
    };
    char chunk[64 * 1024];
    for (;;) {
        pollfd fds[2] = {{inputFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        const int ready = ::poll(fds, stopPipe_[0] >= 0 ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            engine::log().error("host transport: poll failed: {}", std::strerror(errno));
            break;
        }
        // Stop is tested before the input and returns instead of breaking out, which skips both
        // the unfinished last line and onEndOfInput.
        if (stopPipe_[0] >= 0 && (fds[1].revents & POLLIN)) return;
        // A hang-up or error also leads to read(), whose 0 or -1 then ends the loop; data still
        // buffered before a hang-up is read first.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(inputFd_, chunk, sizeof chunk);
        // An interrupted read, or a non-blocking input with nothing to give, is no end of input:
        // poll again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            if (n < 0) engine::log().error("host transport: read failed: {}", std::strerror(errno));
            break;
        }
        lines.feed(std::string_view(chunk, static_cast<size_t>(n)), onLine, onDrop);
    }
    // A last line without its newline still counts.
    lines.finish(onLine, onDrop);
    if (handlers_.onEndOfInput)
        engine::Engine::guarded("host end of input", handlers_.onEndOfInput);
}

void StdioHostTransport::handleLine(const std::string& line) {
    std::string error;
    auto parsed = HostLine::Parse(line, error);
    if (!parsed) {
        // The line itself is not logged: it may carry a user info with its secrets.
        engine::log().warn("host line ignored ({} bytes): {}", line.size(), error);
        return;
    }
    if (parsed->kind == HostLine::Kind::Message) {
        if (handlers_.onMessage)
            engine::Engine::guarded("host message", [&] {
                handlers_.onMessage(std::move(parsed->object), std::move(parsed->method),
                                    std::move(parsed->text));
            });
        return;
    }
    ResultHandler handler;
    {
        std::lock_guard lock(pendingMutex_);
        const auto it = pending_.find(parsed->id);
        if (it == pending_.end()) {
            engine::log().warn("host result ignored: no call is waiting for id {}", parsed->id);
            return;
        }
        // The handler leaves the map under the lock and runs after its release, because it may
        // make another callForResult, which takes pendingMutex_ itself. A second result for the
        // same id finds no entry and is only logged.
        handler = std::move(it->second);
        pending_.erase(it);
    }
    if (handler)
        engine::Engine::guarded("host result", [&] { handler(std::move(parsed->result)); });
}

}  // namespace lumo
