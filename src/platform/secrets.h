// Random identifiers and secret tokens from the system's secure generator, and the digest under
// which a secret is kept so that a stored copy can never be used in its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `length` characters of [A-Za-z0-9]: user ids, local account ids. Safe as a database key.
[[nodiscard]] std::string NewRandomId(std::size_t length);

// `length` lowercase hexadecimal characters: device ids.
[[nodiscard]] std::string NewRandomHexId(std::size_t length);

// An unguessable bearer token: 32 random bytes as unpadded base64url (43 characters).
[[nodiscard]] std::string NewSecretToken();

// The SHA-256 digest of `secret` as 64 lowercase hexadecimal characters.
[[nodiscard]] std::string SecretDigest(std::string_view secret);

// Starts the system's cryptography library (its settings, the digest and the secure generator),
// which the first digest or random id would otherwise do, a millisecond or two. Safe on any
// thread: a program calls it on a thread of its own at start, while it opens its files.
void PrepareSecrets();

}  // namespace platform
