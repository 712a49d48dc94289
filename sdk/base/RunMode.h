#pragma once
// Which platform the game believes it runs on, and what that makes of host calls.

namespace lumo {

/// The platform named on the command line; it decides the run mode and platform layout rules.
enum class HostPlatform {
    Android,  ///< inside the host application (hosted mode)
    Ios,      ///< another platform with the iOS layout rules
    Editor,   ///< the desktop editor: development mode
    Other,    ///< another platform
};

/// How host operations behave.
enum class RunMode {
    Hosted,         ///< delivered to the host through a transport
    Development,    ///< dropped; rewarded videos succeed at once; start-up makes up its user info
    OtherPlatform,  ///< dropped; nothing simulated
};

}  // namespace lumo
