// Files of the application's private data folder: whole-text read and write, atomic replace,
// delete. Paths are joined by the platform's rules.
#pragma once

#include <optional>
#include <string>

namespace kestra {

struct Files {
    // The data folder: `--data-dir`, else $XDG_DATA_HOME/kestra-rail-shooter, else
    // ~/.local/share/kestra-rail-shooter.
    static std::string DefaultDataDir();
    static std::string Join(const std::string& a, const std::string& b);
    static bool Exists(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    // Writes in place (truncating first).
    static bool WriteText(const std::string& path, const std::string& text);
    // Writes a temporary file beside `path`, flushes and syncs it, then renames it over `path`:
    // a crash or a full disk leaves either the old file or the new one, never a mix. When
    // `sync` is false the data is not forced to the disk (tests and benchmarks).
    static bool WriteTextAtomic(const std::string& path, const std::string& text,
                                std::string* error = nullptr, bool sync = true);
    static bool Delete(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    static bool MakeDirectories(const std::string& path);

    // Test hook: when set, the next atomic writes fail as a full disk would (after writing part
    // of the temporary file).
    static void SimulateWriteFailure(bool on);
};

}  // namespace kestra
