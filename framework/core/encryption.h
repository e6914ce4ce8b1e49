#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The cipher of the game's stored texts: AES-256, ECB, PKCS7 padding.
// The key is a setting: env GAME_CIPHER_KEY (32 bytes), read at first use,
// with the built-in key as its default.
class Encryption {
public:
    static std::vector<std::uint8_t> EncryptString(std::string_view _string);
    // Base64 text in, plain text out; throws std::runtime_error on text that is
    // not Base64 or that the key does not decipher.
    static std::string DecryptString(std::string_view _data);
};

}  // namespace Orvane
