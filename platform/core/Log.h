// The one logger: information, warning and error lines go to stderr, an optional file and
// any number of sinks (tests read the lines through a sink).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines also go to this file (appended); an empty path closes it. Once the file would grow
    // past `maxBytes` it becomes "<path>.1" (replacing the one before) and a new file begins.
    // False, with the reason in `error`, when the file cannot be opened (a folder, no right to
    // write); lines then go to stderr and the sinks only.
    static bool SetFile(const std::string& path, uint64_t maxBytes = kDefaultMaxLogBytes,
                        std::string* error = nullptr);
    static constexpr uint64_t kDefaultMaxLogBytes = 1 << 20;
    // Error lines written since the process started, and the first of them.
    static int ErrorCount();
    static std::string FirstError();
    // Whether lines are echoed to stderr (on by default) and the lowest level echoed.
    static void SetStderr(bool on, LogLevel minimum = LogLevel::Info);
};

// Collects every line written while it lives.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<Line> lines_;
};

}  // namespace kestra
