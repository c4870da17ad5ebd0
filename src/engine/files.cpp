// Atomic owner-only file writes.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {

namespace {
// Replaces files through a temporary beside the target, and reads files whole. A write first makes
// the parent folders, then fills, syncs and renames the temporary, and syncs the folder last; a
// failure at any stage ends it. Results travel as return values, with the message going through an
// optional pointer that may be null. Later system calls can overwrite errno, so it is saved
// wherever another call comes before the message.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}
}  // namespace

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Saved before close, which can set errno itself. The value is used only when the open or the
    // sync failed.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) SetError(error, fmt::format("the folder {} could not be synced: {}", folder.string(), std::strerror(err)));
    return synced;
}

bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    // Ends the recursion at the first folder that exists, whose permissions are left as they are.
    if (std::filesystem::is_directory(dir, ec)) return true;
    // Parents come first because mkdir makes one level only: for a/b/c with just a present, this
    // call makes a/b and the mkdir below makes c. The comparison with dir stops at the filesystem
    // root, which is its own parent.
    if (dir.has_parent_path() && dir.parent_path() != dir &&
        !EnsurePrivateDirectory(dir.parent_path(), error)) {
        return false;
    }
    if (::mkdir(dir.c_str(), 0700) != 0) {
        const int err = errno;
        if (err == EEXIST && std::filesystem::is_directory(dir, ec)) return true;  // made meanwhile
        SetError(error, err == EEXIST ? fmt::format("{} exists and is not a folder", dir.string())
                                      : fmt::format("cannot create folder {}: {}", dir.string(), std::strerror(err)));
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    if (path.has_parent_path() && !EnsurePrivateDirectory(path.parent_path(), error)) return false;
    // In the target's own folder, so the rename stays within one filesystem, which an atomic
    // replacement needs.
    const std::filesystem::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno)));
        return false;
    }
    ::fchmod(fd, 0600);  // an older temporary may have had wider rights
    const char* data = contents.data();
    std::size_t left = contents.size();
    // A write may accept fewer bytes than asked. If 4096 of 10000 are taken, data moves on by 4096
    // and 5904 remain. Empty contents skip the loop and leave an empty file.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // Interrupted before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            SetError(error, fmt::format("cannot write {}: {}", temp.string(), std::strerror(errno)));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Closed whether or not the sync worked, so a failing disk does not also leak descriptors.
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, fmt::format("cannot save {}: {}", temp.string(), std::strerror(synced ? errno : syncErrno)));
        ::unlink(temp.c_str());
        return false;
    }
    // Only after the sync: renaming earlier could leave the target's name on contents that a crash
    // then loses.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, fmt::format("cannot replace {}: {}", path.string(), std::strerror(errno)));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder reaches the disk, a crash can bring the
    // old file back.
    std::string why;
    // A bare file name has no parent path, so the current folder is synced. A failure here returns
    // false with the new contents already in place, and there is no temporary left to remove.
    if (!SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), &why)) {
        SetError(error, fmt::format("cannot save {}: {}", path.string(), why));
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, fmt::format("cannot read {}: {}", path.string(), std::strerror(errno)));
        return std::nullopt;
    }
    std::ostringstream buffer;
    // An empty file sets the fail state on buffer, not on in, so it is returned as an empty string
    // and not as nullopt.
    buffer << in.rdbuf();
    if (in.bad()) {
        SetError(error, fmt::format("cannot read {}", path.string()));
        return std::nullopt;
    }
    return buffer.str();
}

}  // namespace engine
