/*
 * Encodes a request's ordered name and value pairs for sending, and looks up single values by a
 * linear search.
 */
#include "sdk/api/ApiRequest.h"

#include "engine/formats/PercentEncoding.h"

namespace lumo {

std::string ApiRequest::EncodedParameters() const {
    return engine::encodeFormPairs(parameters);
}

std::string ApiRequest::Parameter(const std::string& name) const {
    for (const auto& [key, value] : parameters)
        if (key == name) return value;
    return {};
}

}  // namespace lumo
