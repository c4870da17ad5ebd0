// Small file helpers for the data directory: atomic replacement (write a temporary file, sync,
// rename over the target, sync the folder) with owner-only permissions, and whole-file reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` atomically; a reader sees the old or the new file, never a
// mix, and once it returns true the new file survives a crash (the file and then its folder are
// synced). The file is created readable and writable by its owner only. Creates missing parent
// folders (owner-only too). On failure returns false and fills `error` with what went wrong.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                       std::string* error = nullptr);

// The whole file, or nothing when it cannot be read (`error` says why).
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

// Makes what was created, renamed or removed in `folder` reach the disk (a rename is not durable
// until its folder is). On failure returns false and fills `error`.
[[nodiscard]] bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Creates the folder and its parents, owner-only; true when it exists afterwards.
[[nodiscard]] bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace engine
