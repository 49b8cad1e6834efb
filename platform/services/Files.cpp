/*
 * Wraps file access so that failures come back as false, an empty optional or an error text. Path
 * work goes through std::filesystem and plain reads and writes through streams, while the atomic
 * write uses POSIX calls because it needs fsync and control over each step. PreferenceStore saves
 * through that atomic write.
 */
#include "platform/services/Files.h"

#include <fcntl.h>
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

void Files::SimulateWriteFailure(bool on) {
    gSimulateFailure = on;
}

std::string Files::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset. Without HOME either, the result is
    // ./.local/share/kestra-rail-shooter.
    if (xdg && *xdg) return Join(xdg, "kestra-rail-shooter");
    const char* home = std::getenv("HOME");
    return Join(Join(home && *home ? home : ".", ".local/share"), "kestra-rail-shooter");
}

std::string Files::Join(const std::string& a, const std::string& b) {
    // An absolute b replaces a: joining /a and /b gives /b.
    return (fs::path(a) / fs::path(b)).string();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    // For an empty file this sets the fail bit on ss, not on in, so the result is an empty string
    // and not nullopt.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool Files::WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

bool Files::WriteTextAtomic(const std::string& path, const std::string& text, std::string* error, bool sync) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp + ": " + std::strerror(errno));
    // With the failure switch on, only half is written: 10 bytes stop after 5, and the branch
    // after the loop removes the temporary file.
    size_t limit = gSimulateFailure ? text.size() / 2 : text.size();
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, text.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, as close and unlink can change errno.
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
    // on incomplete contents.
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
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + path + ": " + std::strerror(e));
    }
    if (sync) {
        // Make the rename itself durable.
        std::string dir = fs::path(path).parent_path().string();
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure from here on is not reported, since the new file is already in place.
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool Files::MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Asks about the final state, so a folder that already existed counts as success.
    return fs::is_directory(path, ec);
}

}  // namespace kestra
