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
    int windowWidth = 1280;  // the window's size, and the screen of a headless run
    int windowHeight = 720;
    std::string platform = "desktop";
    std::optional<unsigned long long> seed;  // none: taken from the clock
    std::string record;                      // where the session is written as a script
    // The autoplay bot's handicaps and the balance run.
    double botAimError = 0;  // pixels
    double botReaction = 0;  // seconds
    bool botAimErrorGiven = false;
    bool botReactionGiven = false;
    std::string botItem;     // an item the bot holds in every level
    int botCharacter = -1;   // the character (its gun) the bot plays with; -1: the one chosen
    std::string botProfile;  // a named skill profile; the two values above, when given, win
    int balance = 0;         // plays per level; 0: no balance run
    std::string balanceOut;  // the balance table as CSV
};

// False with a message naming the flag or value when the arguments are not valid.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
const char* Usage();

}  // namespace kestra
