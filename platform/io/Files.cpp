/*
 * Reads, writes and moves files and reports failures through return values and, in some calls, an
 * error text. The atomic write resolves a link, fills a temporary file beside the target, syncs it
 * if asked and renames it over the target. TempPathFor names that file, and RemoveLeftoverTemp
 * relies on the same naming to clear what dead processes left. A process-wide counter records
 * attempted changes, and a process-wide flag makes atomic writes fail.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace kestra {

static bool gSimulateFailure = false;
// Raised on entry to the functions that count, so a failed attempt raises it too.
static unsigned long long gChanges = 0;

unsigned long long Files::Changes() {
    return gChanges;
}

void Files::SimulateWriteFailure(bool on) {
    gSimulateFailure = on;
}

std::string Files::DefaultDataDir(const std::string& folderName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return Join(xdg, folderName);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return Join(Join(home, ".local/share"), folderName);
}

std::optional<std::string> Files::DanglingLinkTarget(const std::string& path) {
    std::error_code ec;
    // is_symlink looks at the link itself while exists follows it, so both together single out a
    // link whose target is missing.
    if (!fs::is_symlink(path, ec) || fs::exists(path, ec)) return std::nullopt;
    fs::path target = fs::read_symlink(path, ec);
    if (ec) return std::nullopt;
    // A relative link counts from its own folder: /a/link holding b/save leads to /a/b/save.
    if (target.is_relative()) target = fs::path(path).parent_path() / target;
    return target.string();
}

bool Files::IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string Files::Join(const std::string& a, const std::string& b) {
    // An absolute second part replaces the first, by the rule of std::filesystem: joining /data
    // and /x gives /x. IsPlainName refuses such names.
    return (fs::path(a) / fs::path(b)).string();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    // Only the input stream is tested: an empty file sets the fail bit of ss, yet gives an empty
    // text, not nothing.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> Files::ReadTextLimited(const std::string& path, size_t maxBytes,
                                                  std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec) return fail("cannot be read: " + ec.message());
    // Checked before opening, since a pipe or a device could block the read or have no end.
    if (!fs::is_regular_file(status)) return fail("is not a regular file");
    auto size = fs::file_size(path, ec);
    if (ec) return fail("cannot be read: " + ec.message());
    if (size > maxBytes)
        return fail("is " + std::to_string(size) + " bytes, more than the limit of " +
                    std::to_string(maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    // Read no more than the limit even if the file grew since it was measured.
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.bad()) return fail("cannot be read");
    // A file that shrank since it was measured gives fewer bytes, and the unread zeros are cut
    // off.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    ++gChanges;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

bool Files::WriteTextAtomic(const std::string& path, const std::string& text, std::string* error, bool sync) {
    ++gChanges;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // Through a link the file it leads to is replaced, so the link keeps pointing at fresh data.
    std::string target = path;
    std::error_code linkError;
    if (fs::is_symlink(path, linkError)) {
        // A link to a file not yet made is followed by hand: weakly_canonical stops at the
        // first part that does not exist, which would be the link itself.
        fs::path resolved = fs::weakly_canonical(DanglingLinkTarget(path).value_or(path), linkError);
        if (linkError) return fail("cannot follow the link " + path + ": " + linkError.message());
        if (!fs::is_directory(resolved.parent_path(), linkError))
            return fail("the link " + path + " leads into " + resolved.parent_path().string() +
                        ", a folder that does not exist; the link is kept");
        target = resolved.string();
    }
    // In the target's own folder, because rename cannot cross file systems.
    std::string tmp = TempPathFor(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp + ": " + std::strerror(errno));
    // The simulated failure writes half, 50 bytes of 100, and then reports a full disk.
    size_t limit = gSimulateFailure ? text.size() / 2 : text.size();
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close and unlink, which may overwrite errno.
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("cannot write " + tmp + ": " + std::strerror(e));
        }
        done += static_cast<size_t>(n);
    }
    if (gSimulateFailure) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp + ": " + std::strerror(ENOSPC));
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on a file with missing content.
    if (sync && ::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("cannot sync " + tmp + ": " + std::strerror(e));
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot close " + tmp + ": " + std::strerror(errno));
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + target + ": " + std::strerror(e));
    }
    if (sync) {
        // Make the rename itself durable.
        std::string dir = fs::path(target).parent_path().string();
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The new file is already in place, so a folder that cannot be opened does not fail the
        // save.
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

std::string Files::TempPathFor(const std::string& path) {
    // One per process: two instances saving into one folder never write into each other's file.
    return path + ".tmp." + std::to_string(::getpid());
}

bool Files::RemoveLeftoverTemp(const std::string& path) {
    std::error_code ec;
    // Temporary files lie beside the file a link leads to, so the link is followed first.
    fs::path target = fs::is_symlink(path, ec) ? fs::weakly_canonical(path, ec) : fs::path(path);
    const std::string prefix = target.filename().string() + ".tmp";
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    bool removed = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // For save.json this matches save.json.tmp, removed at once, and save.json.tmp.123, which
        // must pass the process test below.
        if (name.compare(0, prefix.size(), prefix) != 0 || !e.is_regular_file(ec)) continue;
        std::string rest = name.substr(prefix.size());
        if (!rest.empty()) {
            // ".tmp.PID": left by a process that is gone; a running one may still rename it.
            if (rest[0] != '.' || rest.size() < 2 ||
                rest.find_first_not_of("0123456789", 1) != std::string::npos || rest.size() > 11)
                continue;
            // At most ten digits got through, so the number fits a 64-bit long.
            long pid = std::stol(rest.substr(1));
            // Signal 0 sends nothing and only asks whether the process exists. Another user's live
            // process gives EPERM, so ESRCH alone proves it gone.
            if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        }
        // The remove call stands first so that it runs even when an earlier file was already
        // removed.
        removed = fs::remove(e.path(), ec) || removed;
    }
    return removed;
}

std::optional<std::string> Files::KeepAside(const std::string& path, const std::string& suffix) {
    ++gChanges;
    std::error_code ec;
    std::string aside = path + suffix;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = path + suffix + "." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return std::nullopt;
    return aside;
}

bool Files::Delete(const std::string& path) {
    ++gChanges;
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
    ++gChanges;
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool Files::MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports false for a folder that already exists, so the result is judged
    // by what is there afterwards.
    return fs::is_directory(path, ec);
}

}  // namespace kestra
