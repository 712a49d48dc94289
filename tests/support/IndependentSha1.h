#pragma once
// SHA-1 in lower-case hex straight from OpenSSL, so signature tests recompute the mac without
// the code under test (engine::sha1Hex).

#include <openssl/sha.h>

#include <cstdio>
#include <string>

namespace lumo::test {

inline std::string independentSha1(const std::string& text) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string out;
    char hex[3];
    for (unsigned char c : digest) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        out += hex;
    }
    return out;
}

}  // namespace lumo::test
