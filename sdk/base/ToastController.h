#pragma once
// Shows short messages as a toast, creating the toast window on first use.

#include <string>

namespace lumo {

class ToastController {
  public:
    /// Shows `content` as a toast; the window is made from the template "Toast" in the current
    /// scene when none exists. Nothing happens (but a log line) without an engine or template.
    static void OnShow(const std::string& content);
};

}  // namespace lumo
