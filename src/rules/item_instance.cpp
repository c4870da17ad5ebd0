// Owned items and their instance ids.
#include "rules/item_instance.h"

#include <array>
#include <random>

namespace game {

namespace {

// Instance ids only need to be unique, not reproducible, so they come from the system's entropy
// and never consume draws of a world's game generator.
std::mt19937_64& IdGenerator() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace

ItemInstance::ItemInstance() : instanceId(NewInstanceId()) {}

ItemInstance::ItemInstance(int itemDataId)
    : instanceId(NewInstanceId()), itemUniqueId(itemDataId), originalItemId(itemDataId) {}

std::string ItemInstance::NewInstanceId() {
    std::array<std::uint8_t, 16> bytes{};
    auto& generator = IdGenerator();
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t bits = generator();
        for (std::size_t j = 0; j < 8; ++j, bits >>= 8) bytes[i + j] = static_cast<std::uint8_t>(bits);
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char kHex[] = "0123456789abcdef";
    std::array<char, 36> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = '-';
        text[at++] = kHex[bytes[i] >> 4];
        text[at++] = kHex[bytes[i] & 0x0F];
    }
    return std::string(text.data(), text.size());
}

}  // namespace game
