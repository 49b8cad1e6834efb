// Files of the application's private data folder: whole-text read and write, atomic replace,
// delete. Paths are joined by the platform's rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kestra {

// The largest save or preference file read: far above any real one, small enough that a
// runaway file cannot stall the start.
inline constexpr size_t kMaxDataFileBytes = 4u << 20;

struct Files {
    // The user's data folder of a product whose folder is named `folderName`:
    // $XDG_DATA_HOME/<folderName>, else ~/.local/share/<folderName>; empty when neither
    // XDG_DATA_HOME nor HOME is set (there is no user folder to keep progress in).
    static std::string DefaultDataDir(const std::string& folderName);
    // Where the symbolic link `path` leads when that does not exist (the link's own text,
    // joined to the link's folder when relative); nothing for anything else.
    static std::optional<std::string> DanglingLinkTarget(const std::string& path);
    // One folder name that stays where it is joined: not empty, no '/' or '\\', not "." or "..".
    static bool IsPlainName(const std::string& name);
    static std::string Join(const std::string& a, const std::string& b);
    static bool Exists(const std::string& path);
    static bool IsFolder(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    // Reads a regular file of at most `maxBytes`; anything else (a folder, a device, a larger
    // file) gives nothing and says why in `error`.
    static std::optional<std::string> ReadTextLimited(const std::string& path, size_t maxBytes,
                                                      std::string* error = nullptr);
    // Writes in place (truncating first).
    static bool WriteText(const std::string& path, const std::string& text);
    // Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`:
    // a crash or a full disk leaves either the old file or the new one, never a mix. When
    // `path` is a symbolic link, the file it leads to is replaced and the link kept; a link into
    // a folder that does not exist is an error, and the link is kept. When
    // `sync` is false the data is not forced to the disk (tests and benchmarks).
    static bool WriteTextAtomic(const std::string& path, const std::string& text,
                                std::string* error = nullptr, bool sync = true);
    // The temporary file that WriteTextAtomic of this process uses for `path`.
    static std::string TempPathFor(const std::string& path);
    // Removes the temporary files of `path` left by writes that were killed (those of processes
    // that are gone); true when there was one.
    static bool RemoveLeftoverTemp(const std::string& path);
    // Moves `path` aside as `path + suffix`, or `path + suffix + ".2"`, ".3"... when that name is
    // taken, so that no earlier copy is replaced. The new name, or nothing when the move failed.
    static std::optional<std::string> KeepAside(const std::string& path, const std::string& suffix);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool MakeDirectories(const std::string& path);
    // How many writes, moves and deletions were attempted so far: a storage that keeps files
    // elsewhere (the browser's) copies them out when this has grown.
    static unsigned long long Changes();

    // Test hook: when set, the next atomic writes fail as a full disk would (after writing part
    // of the temporary file).
    static void SimulateWriteFailure(bool on);
};

}  // namespace kestra
