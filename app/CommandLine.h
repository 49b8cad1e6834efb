// The command line of `kestra`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestra {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;
    std::string contentDir;
    std::string scene;
    bool headless = false;
    double fixedDt = 1.0 / 60.0;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string script;
    bool autoplay = false;
    std::string ads;  // empty: "simulated" in a window, "none" headless
    bool validate = false;
    std::string screenshot;
    std::string platform = "desktop";
};

// False with a message naming the flag or value when the arguments are not valid.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
const char* Usage();

}  // namespace kestra
