#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(Files, AtomicWriteReplacesAndIsOwnerOnly) {
    char pattern[] = "/tmp/herofield-files-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const fs::path file = dir / "nested" / "prefs.json";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "one"));
    ASSERT_TRUE(engine::WriteFileAtomically(file, "two"));
    EXPECT_EQ(engine::ReadWholeFile(file).value_or(""), "two");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string error;
    EXPECT_FALSE(engine::ReadWholeFile(dir / "absent", &error));
    EXPECT_NE(error.find("absent"), std::string::npos);
    fs::remove_all(dir);
}
