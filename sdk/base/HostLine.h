#pragma once
// The lines of the host protocol over standard input and output: one JSON object per line.
//   game to host: {"call":"gameToggleBanner","args":["{...}"]}, with "id":N when a result is due
//   host to game: {"id":N,"result":"1"} (result a text or null)
//                 {"object":"LumoSystem","method":"NativeSetUserInfo","text":"{...}"}

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/HostTransport.h"

namespace lumo {

struct HostLine {
    enum class Kind { Result, Message };

    Kind kind = Kind::Message;
    // Kind::Result
    int64_t id = 0;
    std::optional<std::string> result;  ///< nullopt for a null result
    // Kind::Message
    std::string object;
    std::string method;
    std::string text;

    /// Reads one line from the host (a trailing "\r" is allowed). nullopt, with `error` saying
    /// what is wrong (never quoting the line), when it is not one of the two forms: a JSON
    /// object with an integer "id" >= 0 and a "result" text or null, or with "object",
    /// "method" and "text" texts. Other members are ignored.
    static std::optional<HostLine> Parse(const std::string& line, std::string& error);

    /// The line (without newline) for a call of `method` with `args`, and `id` when given.
    static std::string EncodeCall(const std::string& method, const std::vector<HostArg>& args,
                                  std::optional<int64_t> id = std::nullopt);
};

}  // namespace lumo
