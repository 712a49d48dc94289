#pragma once
// The host protocol over two file descriptors (standard input and output in `lumo --host
// stdio`). Calls are written one JSON line each, in call order, flushed at once. A reader
// thread, standing in for the host's UI thread, reads the host's lines: results complete their
// pending call on that thread; messages and the end of input go to the handlers.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/base/HostTransport.h"

namespace engine {
class Engine;
}

namespace lumo {

class StdioHostTransport final : public HostTransport {
  public:
    struct Handlers {
        /// A host message for `object.method(text)`; runs on the reader thread.
        std::function<void(std::string object, std::string method, std::string text)> onMessage;
        /// The host closed its end; runs once on the reader thread, which then ends.
        std::function<void()> onEndOfInput;
    };

    /// Reads `inputFd` and writes `outputFd` (neither is closed by the transport). Call start()
    /// to begin reading.
    StdioHostTransport(int inputFd, int outputFd, Handlers handlers);
    /// Stops the reader thread.
    ~StdioHostTransport() override;
    StdioHostTransport(const StdioHostTransport&) = delete;
    StdioHostTransport& operator=(const StdioHostTransport&) = delete;

    /// The game's wiring on standard input and output: messages are posted to `engine`'s main
    /// thread (engine.postMessage); the end of input posts "save and quit" there
    /// (notifyApplicationQuit, then quit). The transport must not outlive the engine.
    static std::shared_ptr<StdioHostTransport> ForEngine(engine::Engine& engine, int inputFd = 0,
                                                         int outputFd = 1);

    /// Starts the reader thread (once).
    void start();
    /// Ends the reader thread without running onEndOfInput; waits for it. Idempotent.
    void stop();

    void call(const std::string& method, const std::vector<HostArg>& args) override;
    void callForResult(const std::string& method, const std::vector<HostArg>& args,
                       ResultHandler onResult) override;

    /// Number of calls still waiting for their result.
    size_t pendingResults() const;

  private:
    void writeLine(const std::string& line);
    void readLoop();
    void handleLine(const std::string& line);

    int inputFd_;
    int outputFd_;
    Handlers handlers_;
    int stopPipe_[2] = {-1, -1};
    std::thread reader_;
    std::atomic<bool> started_{false};

    std::mutex writeMutex_;
    bool writeFailed_ = false;

    mutable std::mutex pendingMutex_;
    std::map<int64_t, ResultHandler> pending_;
    int64_t nextId_ = 1;
};

}  // namespace lumo
