/*
 * Wraps OpenSSL's one-shot digest and block Base64 routines in string functions that accept
 * arbitrary bytes. Decoding adds checks of length and padding around the library call and reports
 * bad input as nullopt.
 */
#include "engine/formats/Crypto.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace engine {

std::string sha1Hex(std::string_view data) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha1(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, so the byte 0x3A becomes "3a".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::string base64Encode(std::string_view data) {
    // Every started group of 3 bytes takes 4 characters: 4 bytes need 8. The library also writes a
    // terminating zero after them, which lands on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::string();
    // EVP_DecodeBlock is lenient about padding; accept '=' only as the last one or two characters.
    const size_t firstPad = text.find('=');
    if (firstPad != std::string_view::npos) {
        // The size is a nonzero multiple of 4 by now, so the subtraction cannot wrap around.
        if (firstPad < text.size() - 2) return std::nullopt;
        for (size_t i = firstPad; i < text.size(); ++i)
            if (text[i] != '=') return std::nullopt;
    }
    std::string out(3 * text.size() / 4, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding bytes as zeros; drop them.
    size_t size = static_cast<size_t>(n);
    // For "TQ==" the library reports 3 bytes; the two padding characters take off 2, leaving the
    // single byte "M".
    if (text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

}  // namespace engine
