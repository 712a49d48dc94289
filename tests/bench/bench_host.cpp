// Reading the host's lines: a line of N MiB (dropped: over the 1 MiB limit) followed by one
// short message, through the standard-input transport over a pipe, until that message arrives.
// The time grows with N alone (each byte is looked at once), not with N squared.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/base/StdioHostTransport.h"

namespace {

void BM_HostLineOfMebibytes(benchmark::State& state) {
    engine::log().set_level(spdlog::level::off);
    const std::string line(static_cast<std::size_t>(state.range(0)) << 20, '[');
    const std::string after = "\n{\"object\":\"O\",\"method\":\"M\",\"text\":\"\"}\n";
    for (auto _ : state) {
        int toGame[2], fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::promise<void> arrived;
        lumo::StdioHostTransport::Handlers handlers;
        handlers.onMessage = [&arrived](std::string, std::string, std::string) {
            arrived.set_value();
        };
        lumo::StdioHostTransport transport(toGame[0], fromGame[1], handlers);
        transport.start();
        std::thread writer([&] {
            for (std::size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(toGame[1], line.data() + done, line.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            [[maybe_unused]] const ssize_t n = ::write(toGame[1], after.data(), after.size());
        });
        arrived.get_future().wait();
        writer.join();
        transport.stop();
        for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(line.size()));
}

BENCHMARK(BM_HostLineOfMebibytes)
    ->Arg(10)
    ->Arg(40)
    ->Arg(80)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
