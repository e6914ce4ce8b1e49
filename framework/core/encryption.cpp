#include "framework/core/encryption.h"

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/lazy.h"

namespace Orvane {
namespace {

constexpr std::string_view kBuiltInKey = "58271946302817465920384756102938";

using Key = std::array<unsigned char, 32>;

std::optional<Key>& CachedKey() {
    static eng::Lazy<std::optional<Key>> key;
    return key.Get();
}

const Key& KeyArray() {
    auto& cached = CachedKey();
    if (!cached) {
        std::string_view text = kBuiltInKey;
        if (const char* setting = std::getenv("GAME_CIPHER_KEY"); setting != nullptr) {
            std::string_view value(setting);
            if (value.size() == 32) {
                text = value;
            } else {
                // the key itself never goes to the log
                eng::log::Error("GAME_CIPHER_KEY must be 32 bytes; using the built-in key");
            }
        }
        Key key{};
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(text[i]);
        cached = key;
    }
    return *cached;
}

struct CipherContext {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free};
};

std::vector<std::uint8_t> Run(bool encrypt, const unsigned char* data, std::size_t size) {
    CipherContext c;
    if (!c.ctx || EVP_CipherInit_ex(c.ctx.get(), EVP_aes_256_ecb(), nullptr, KeyArray().data(), nullptr,
                                    encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher set-up failed");
    }
    std::vector<std::uint8_t> out(size + 32);
    int written = 0;
    int total = 0;
    if (EVP_CipherUpdate(c.ctx.get(), out.data(), &written, data, static_cast<int>(size)) != 1) {
        throw std::runtime_error("cipher failed");
    }
    total = written;
    if (EVP_CipherFinal_ex(c.ctx.get(), out.data() + total, &written) != 1) {
        throw std::runtime_error("text is not deciphered by the key");
    }
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::vector<std::uint8_t> FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    }
    if (clean.size() % 4 != 0) throw std::runtime_error("text is not Base64");
    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = clean[i + static_cast<std::size_t>(k)];
            bool last = i + 4 == clean.size();
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) throw std::runtime_error("text is not Base64");
            v[k] = Base64Value(c);
            if (v[k] < 0) throw std::runtime_error("text is not Base64");
        }
        unsigned bits = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                        (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(bits));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> Encryption::EncryptString(std::string_view _string) {
    return Run(true, reinterpret_cast<const unsigned char*>(_string.data()), _string.size());
}

std::string Encryption::DecryptString(std::string_view _data) {
    auto bytes = FromBase64(_data);
    auto plain = Run(false, bytes.data(), bytes.size());
    return std::string(plain.begin(), plain.end());
}

}  // namespace Orvane
