#pragma once
// The channel to the host application. Hosted mode sends every host call through one of these;
// the desktop build speaks JSON lines over standard input and output, a mobile build would wrap
// its native bridge.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumo {

/// One argument of a host method: its string or int parameter.
using HostArg = std::variant<std::string, int32_t>;

class HostTransport {
  public:
    /// The host's answer to a call with a result: a text, or nullopt when it had none.
    using ResultHandler = std::function<void(std::optional<std::string>)>;

    virtual ~HostTransport() = default;

    /// Sends `method(args)` to the host and returns at once; calls reach the host in call order.
    virtual void call(const std::string& method, const std::vector<HostArg>& args) = 0;

    /// Sends `method(args)` and returns at once; `onResult` runs later, on the transport's own
    /// thread (the host's UI thread), with the host's result. It may never run if the host
    /// goes away or answers with something unusable.
    virtual void callForResult(const std::string& method, const std::vector<HostArg>& args,
                               ResultHandler onResult) = 0;
};

}  // namespace lumo
