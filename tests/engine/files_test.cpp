#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Every fsync of this test program passes through here, so a test can see what reached the disk.
namespace {
std::vector<std::string>* syncedPaths = nullptr;
}  // namespace

extern "C" int fsync(int fd) {
    if (syncedPaths != nullptr) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n > 0) syncedPaths->emplace_back(target, static_cast<std::size_t>(n));
    }
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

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

// The rename of an atomic write is in the folder: the folder is synced after it, or a crash could
// bring the old file back.
TEST(Files, AnAtomicWriteSyncsTheFileThenItsFolder) {
    char pattern[] = "/tmp/herofield-files-XXXXXX";
    const fs::path dir = fs::canonical(::mkdtemp(pattern));
    std::vector<std::string> synced;
    syncedPaths = &synced;
    const bool written = engine::WriteFileAtomically(dir / "prefs.json", "one");
    syncedPaths = nullptr;
    ASSERT_TRUE(written);
    EXPECT_EQ(synced, (std::vector<std::string>{(dir / "prefs.json.tmp").string(), dir.string()}));
    fs::remove_all(dir);
}

TEST(Files, AFolderThatIsAFileIsNamed) {
    char pattern[] = "/tmp/herofield-files-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "plain", "x"));
    std::string error;
    EXPECT_FALSE(engine::EnsurePrivateDirectory(dir / "plain", &error));
    EXPECT_NE(error.find("exists and is not a folder"), std::string::npos) << error;
    EXPECT_FALSE(engine::WriteFileAtomically(dir / "plain" / "inside", "y", &error));
    fs::remove_all(dir);
}
