// Benchmarks check what they build. A set-up that is not what the figure claims (too few enemies,
// objects, waypoints or draw calls, or content that logged an error while it was built) skips its
// benchmark with the reason, prints it with the content's errors, and makes the program exit 1: a
// scene that cannot be built is an error, never a faster figure.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace kestra::bench {

inline bool& SetUpFailed() {
    static bool failed = false;
    return failed;
}

// True when `holds`; otherwise the benchmark is skipped with `what` and the run will fail.
inline bool Require(benchmark::State& state, bool holds, const std::string& what) {
    if (holds) return true;
    std::fprintf(stderr, "bench set-up: %s\n", what.c_str());
    SetUpFailed() = true;
    state.SkipWithError(what.c_str());
    return false;
}

// Collects the error lines logged while it lives (the log's own output stays off, so that the
// timed frames do not write to the terminal).
class LoggedErrors {
  public:
    LoggedErrors() {
        Log::SetStderr(false);
        sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines_.push_back(line);
        });
    }
    ~LoggedErrors() { Log::RemoveSink(sink_); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;
    // Requires that nothing was logged as an error; the lines go into the reason.
    bool RequireNone(benchmark::State& state, const std::string& what) {
        if (lines_.empty()) return true;
        std::string text = what + ": " + std::to_string(lines_.size()) + " error(s) logged";
        for (const std::string& l : lines_) text += "\n  " + l;
        return Require(state, false, text);
    }

  private:
    int sink_ = 0;
    std::vector<std::string> lines_;
};

inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return SetUpFailed() ? 1 : 0;
}

}  // namespace kestra::bench

// The benchmark program's main: exit 1 when any benchmark's set-up did not hold.
#define KESTRA_BENCH_MAIN()                     \
    int main(int argc, char** argv) {           \
        return kestra::bench::Main(argc, argv); \
    }
