/*
 * Records the first quit signal in an atomic that the rest of the program polls; the handler does
 * nothing else.
 */
#include "engine/core/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

// Lock-free, so the handler may store to it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onQuitSignal(int signal) {
    int none = 0;
    // Stores only while the value is still 0, so a later signal does not replace the first.
    received.compare_exchange_strong(none, signal);
}

}  // namespace

void installQuitSignals() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        // Lets interrupted system calls resume where the platform supports it.
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
        return true;
    }();
    (void)installed;
}

int quitSignal() {
    return received.load();
}

}  // namespace engine
