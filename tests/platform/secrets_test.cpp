/*
 * Checks the digest against known SHA-256 answers in lower-case hex, and samples the random
 * generators for length, alphabet and repeats.
 */
#include "platform/secrets.h"

#include <gtest/gtest.h>

#include <set>

TEST(Secrets, DigestIsSha256) {
    EXPECT_EQ(platform::SecretDigest("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
    EXPECT_EQ(platform::SecretDigest(""), "e3b021cf675f0899c37facfd21ee4521f41936ef885fcc8988be15649731e707");
}

TEST(Secrets, TokensAndIdsUseTheirAlphabetAndDoNotRepeat) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, which lets generators with
        // different arguments share one table.
        std::string (*make)();
        std::size_t length;
        std::string_view alphabet;
    } cases[] = {
        {"token", [] { return platform::NewSecretToken(); }, 43,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"},
        {"id", [] { return platform::NewRandomId(28); }, 28,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
        {"hex id", [] { return platform::NewRandomHexId(32); }, 32, "0123456789abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> seen;
        std::set<char> used;
        for (int i = 0; i < 200; ++i) {
            const std::string value = c.make();
            ASSERT_EQ(value.size(), c.length);
            for (char ch : value) {
                ASSERT_NE(c.alphabet.find(ch), std::string_view::npos) << value;
                used.insert(ch);
            }
            EXPECT_TRUE(seen.insert(value).second);
        }
        // The sample is large enough for this to hold: 200 ids of 28 characters give 5600 draws
        // over 62 symbols, about 90 for each, so an absent symbol points to the generator and not
        // to chance.
        EXPECT_EQ(used.size(), c.alphabet.size());  // every character turns up: no biased alphabet
    }
}
