#pragma once
// One reward-server request as LumoAppApi::CreateRequest builds it, before it is sent.

#include <string>
#include <utility>
#include <vector>

namespace lumo {

struct ApiRequest {
    /// Resource path relative to the base URL, as the endpoint gives it (a leading "/" allowed).
    std::string uri;
    /// The common parameters, then the endpoint's own, in sending order; values are plain text.
    std::vector<std::pair<std::string, std::string>> parameters;

    /// The parameters as "name=value&..." with both sides percent-encoded from UTF-8: the GET
    /// query string and the POST form body.
    std::string EncodedParameters() const;
    /// The value of the first parameter called `name`, or "" when there is none.
    std::string Parameter(const std::string& name) const;
};

}  // namespace lumo
