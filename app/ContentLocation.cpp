/*
 * Picks the content folder by testing candidates in order and returning the first that can be
 * listed and entered. A folder the user asked for is final: when it fails, no other is tried. Each
 * refusal's reason is collected, so the message tells what is wrong with every place.
 */
#include "app/ContentLocation.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kestra {

// Empty when `dir` can serve as the content folder, else why not.
static std::string Unusable(const std::string& dir) {
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) return "does not exist";
    if (!fs::is_directory(st)) return "is not a folder";
    // Listing a folder needs read permission, and reaching the files in it needs execute
    // permission.
    if (::access(dir.c_str(), R_OK | X_OK) != 0) return "cannot be read";
    // Opening the listing for real catches failures that the permission check does not show.
    fs::directory_iterator it(dir, ec);
    if (ec) return "cannot be read (" + ec.message() + ")";
    return "";
}

std::optional<std::string> LocateContent(const ContentSearch& search, std::string& error) {
    if (!search.requested.empty()) {
        std::string why = Unusable(search.requested);
        if (why.empty()) return search.requested;
        error = "the content folder " + search.requested + " (from --content) " + why;
        return std::nullopt;
    }
    std::vector<std::string> candidates;
    // /usr/bin/kestra gives /usr/share/kestra-rail-shooter/content; the ".." is resolved in the
    // text alone, without following links.
    if (!search.executable.empty())
        candidates.push_back(
            (fs::path(search.executable).parent_path() / kInstalledContentDir).lexically_normal().string());
    if (!search.buildTree.empty()) candidates.push_back(search.buildTree);
    std::string looked;
    for (const std::string& dir : candidates) {
        std::string why = Unusable(dir);
        if (why.empty()) return dir;
        looked += (looked.empty() ? "" : "; ") + dir + " " + why;
    }
    if (looked.empty()) looked = "nowhere: the binary's own path is unknown";
    error = "no content folder found (looked in " + looked + "); name one with --content DIR";
    return std::nullopt;
}

std::string ExecutablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

}  // namespace kestra
