#pragma once
// SIGTERM, SIGINT and SIGHUP end the frame loop the way closing the window does: components hear
// that the app quits (the save file is written) and run() returns. Without this the default
// action ends the process at once and the changes since the last save are lost.

namespace engine {

/// Installs the handlers (once; later calls do nothing).
void installQuitSignals();
/// The signal that asked to quit, or 0. Safe to read from any thread.
int quitSignal();

}  // namespace engine
