// Permission bits only bind a process that is not root. Tests of what a player meets with a
// read-only file or folder run their block through this scope: under root it hands the folder to
// an ordinary user and takes that user's ids until it ends; otherwise it does nothing.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

class AsOrdinaryUser {
public:
    // The folder and everything in it become the ordinary user's (under root only).
    explicit AsOrdinaryUser(const std::filesystem::path& folder) : root(::geteuid() == 0) {
        if (!root) return;
        std::error_code ec;
        Give(folder);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) Give(entry.path());
        // The group first: once the user id is dropped, the group can no longer be changed.
        (void)::setegid(kNobody);
        (void)::seteuid(kNobody);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    ~AsOrdinaryUser() {
        if (!root) return;
        (void)::seteuid(0);
        (void)::setegid(0);
    }

private:
    static constexpr uid_t kNobody = 65534;
    static void Give(const std::filesystem::path& path) { (void)::lchown(path.c_str(), kNobody, kNobody); }

    bool root;
};

}  // namespace testing_support
