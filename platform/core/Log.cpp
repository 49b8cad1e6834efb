/*
 * Routes log lines to stderr, a size-bounded file and registered sinks, all from one process-wide
 * state created at first use. The level functions go through Log::Write, which echoes the line,
 * counts errors, appends to the file and then calls the sinks. SetFile chooses the file, while
 * Open and Rotate keep its handle and byte count in step. Nothing here locks the state, so callers
 * on several threads must take turns.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace kestra {

namespace fs = std::filesystem;

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    std::unique_ptr<std::ofstream> file;
    std::string path;
    uint64_t maxBytes = Log::kDefaultMaxLogBytes;
    uint64_t fileBytes = 0;  // in the file now
    int errors = 0;
    std::string firstError;
    bool toStderr = true;
    LogLevel minimum = LogLevel::Info;
    int depth = 0;  // a sink that logs must not recurse for ever
};
LogState& State() {
    static LogState state;
    return state;
}

// Appends, so lines from earlier runs stay and their size counts towards the bound. On failure
// s.file is left as it was, which is empty at both calls.
bool Open(LogState& s) {
    auto f = std::make_unique<std::ofstream>(s.path, std::ios::app);
    if (!*f) return false;
    std::error_code ec;
    const auto size = fs::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
    s.file = std::move(f);
    return true;
}

// The file so far becomes the previous one, replacing the one before; a file that cannot be
// moved is started again, so that the log never grows past its bound.
void Rotate(LogState& s) {
    // Close first: some platforms refuse to rename an open file. If Open then fails, s.file stays
    // empty and Write skips the file.
    s.file.reset();
    std::error_code ec;
    fs::rename(s.path, s.path + ".1", ec);
    if (ec) fs::resize_file(s.path, 0, ec);
    Open(s);
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Three nested calls get through (depth 0, 1 and 2); a fourth is dropped whole and not even
    // counted as an error.
    if (s.depth > 2) return;
    ++s.depth;
    std::string line(text);
    if (s.toStderr && level >= s.minimum) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    }
    if (level == LogLevel::Error && s.errors++ == 0) s.firstError = line;
    if (s.file) {
        std::string entry = std::string("[") + LogLevelName(level) + "] " + line + '\n';
        // With maxBytes 100 and 90 bytes in the file, a 10-byte entry still fits and an 11-byte
        // one rotates first. An entry larger than the bound goes whole into an empty file.
        if (s.fileBytes > 0 && s.fileBytes + entry.size() > s.maxBytes) Rotate(s);
        if (s.file) {
            *s.file << entry;
            s.file->flush();
            s.fileBytes += entry.size();
        }
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
    --s.depth;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids are not reused, so a stale one cannot remove a later sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

bool Log::SetFile(const std::string& path, uint64_t maxBytes, std::string* error) {
    LogState& s = State();
    s.file.reset();
    s.path = path;
    s.maxBytes = std::max<uint64_t>(maxBytes, 1);
    if (path.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (error) *error = "it is a folder";
        return false;
    }
    if (!Open(s)) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // A file already at its bound from an earlier run is rotated at once.
    if (s.fileBytes >= s.maxBytes) Rotate(s);
    return true;
}

int Log::ErrorCount() {
    return State().errors;
}

std::string Log::FirstError() {
    return State().firstError;
}

void Log::SetStderr(bool on, LogLevel minimum) {
    State().toStderr = on;
    State().minimum = minimum;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the object cannot be copied and must unregister
    // when destroyed.
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences; an empty text matches every line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace kestra
