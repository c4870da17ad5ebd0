// Secure random ids and token digests on the system's cryptography library.
#include "platform/secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// Produces random ids, bearer tokens and hexadecimal SHA-256 digests through OpenSSL. Ids and
// tokens both draw their bytes here, and a generator or digest failure surfaces as an exception,
// never as a weaker value.
void FillRandom(unsigned char* out, std::size_t size) {
    // Without a working secure generator no token can be issued safely: fail loudly.
    if (RAND_bytes(out, static_cast<int>(size)) != 1) {
        throw std::runtime_error("the system's secure random generator failed");
    }
}

// Draws characters of `alphabet` without modulo bias (rejects bytes past the last full cycle).
std::string RandomFromAlphabet(std::string_view alphabet, std::size_t length) {
    // For the 62 characters of NewRandomId the limit is 248, so bytes 248 to 255 are dropped; with
    // 16 hexadecimal digits it is 256 and none are. The alphabet must hold 1 to 256 characters: a
    // longer one gives limit 0 and the loop never ends.
    const std::size_t limit = 256 - (256 % alphabet.size());
    std::string out;
    out.reserve(length);
    std::array<unsigned char, 64> buffer{};
    while (out.size() < length) {
        FillRandom(buffer.data(), buffer.size());
        for (unsigned char b : buffer) {
            if (b >= limit) continue;
            out.push_back(alphabet[b % alphabet.size()]);
            if (out.size() == length) break;
        }
    }
    return out;
}

}  // namespace

std::string NewRandomId(std::size_t length) {
    return RandomFromAlphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", length);
}

std::string NewRandomHexId(std::size_t length) { return RandomFromAlphabet("0123456789abcdef", length); }

std::string NewSecretToken() {
    static constexpr std::string_view kBase64Url =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::array<unsigned char, 32> bytes{};
    FillRandom(bytes.data(), bytes.size());
    std::string out;
    out.reserve(43);
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned char b : bytes) {
        // Bits already written drift upward and out of the 32-bit value; the 0x3F mask keeps them
        // out of later characters.
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out.push_back(kBase64Url[(bits >> count) & 0x3F]);
        }
    }
    // 32 bytes are 256 bits: 42 full groups of 6 leave 4 bits, which are shifted left by 2 to form
    // the 43rd character.
    if (count > 0) out.push_back(kBase64Url[(bits << (6 - count)) & 0x3F]);
    return out;
}

std::string SecretDigest(std::string_view secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("the system's SHA-256 digest failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// Both calls are made for their effect on the library, and their results are dropped. Either can
// throw, so a thread that runs this must catch the exception or the program terminates.
void PrepareSecrets() {
    (void)SecretDigest("");
    std::array<unsigned char, 1> byte{};
    FillRandom(byte.data(), byte.size());
}

}  // namespace platform
