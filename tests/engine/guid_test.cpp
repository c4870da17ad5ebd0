/*
 * Checks how GUID text is made and recognised. FormatGuid is tested on fixed bytes, then NewGuid
 * on a seeded, a scripted and the system source, with ExpectV4 testing the shape of each id from
 * the seeded and system ones. IsGuid is looser than that shape: it takes upper case and other
 * versions.
 */
#include "engine/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Lower-case, version 4, RFC 4122 variant.
void ExpectV4(const std::string& id) {
    EXPECT_TRUE(engine::IsGuid(id)) << id;
    // With hyphens after 8, 4 and 4 digits, index 14 is the first digit of the third group and
    // index 19 the first of the fourth.
    EXPECT_EQ(id[14], '4') << id;
    // The variant fixes the top two bits of this digit to 10, which leaves 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    for (char c : id) EXPECT_FALSE(c >= 'A' && c <= 'Z') << id;
}

}  // namespace

TEST(Guid, FormatForcesVersionAndVariantBits) {
    struct Case {
        engine::GuidBytes bytes;
        const char* text;
    };
    // Only bytes 6 and 8 change. In the last row 0xcd becomes 0x4d and 0x01 becomes 0x81; all ones
    // give 0x4f and 0xbf.
    const Case cases[] = {
        {{}, "00000000-0000-4000-8000-000000000000"},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
         "ffffffff-ffff-4fff-bfff-ffffffffffff"},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef},
         "01234567-89ab-4def-8123-456789abcdef"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(engine::FormatGuid(row.bytes), row.text);
    }
}

TEST(Guid, SeededRandomGivesReproducibleDistinctIds) {
    engine::Random a(11), b(11), c(12);
    std::set<std::string> seen;
    bool differsFromOtherSeed = false;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = engine::NewGuid(a);
        ExpectV4(id);
        EXPECT_EQ(id, engine::NewGuid(b));
        // One difference in the whole run is enough.
        differsFromOtherSeed |= id != engine::NewGuid(c);
        seen.insert(id);
    }
    // The set drops duplicates, so a full count means that no id came twice.
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_TRUE(differsFromOtherSeed);
}

TEST(Guid, ScriptedRandomDictatesTheId) {
    engine::Random r(1);
    // Each value gives two bytes, high byte first: 0x0123 becomes "0123", while the fourth,
    // 0xcdef, ends up as "4def".
    r.Script({0x0123, 0x4567, 0x89ab, 0xcdef, 0x0123, 0x4567, 0x89ab, 0xcdef});
    EXPECT_EQ(engine::NewGuid(r), "01234567-89ab-4def-8123-456789abcdef");
    // One id uses up exactly eight draws.
    EXPECT_EQ(r.ScriptRemaining(), 0u);
}

TEST(Guid, SystemSourceGivesDistinctV4Ids) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = engine::NewGuid();
        ExpectV4(id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, Validation) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0d", true},
        {"3F2B8C1E-9D4A-4B7E-A1C3-5E6F7A8B9C0D", true},
        {"3f2b8c1e-9d4a-1b7e-a1c3-5e6f7a8b9c0d", true},    // another version is still a GUID
        {"", false},
        {"3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0", false},    // one digit short
        {"3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0d0", false},  // one digit long
        {"3f2b8c1e9-d4a-4b7e-a1c3-5e6f7a8b9c0d", false},   // hyphen out of place
        {"3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0g", false},   // not hex
        {"{3f2b8c1e-9d4a-4b7e-a1c3-5e6f7a8b9c0}", false},
        {"3f2b8c1e 9d4a 4b7e a1c3 5e6f7a8b9c0d", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(engine::IsGuid(row.text), row.valid);
    }
}
