// The named kinds of player the bot can stand in for: each an aim error (the radius in pixels
// of the disc its aim point is drawn from) and a reaction time (seconds before it acts on what
// appears, drawn from 0.5x to 1.5x).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestra {

struct SkillProfile {
    std::string name;
    double aimError = 0;
    double reaction = 0;
    std::string about;  // one line for --help and the balance report
};

// "new", "human-like", "expert", in that order.
const std::vector<SkillProfile>& SkillProfiles();
std::optional<SkillProfile> FindSkillProfile(const std::string& name);
// "new, human-like, expert".
std::string SkillProfileNames();

// The bounds of the bot's handicaps: beyond them a run would never end.
constexpr int kMaxBotCharacter = 3;       // the last of the four characters
constexpr double kMaxBotAimError = 1000;  // pixels: more than the whole screen's height
constexpr double kMaxBotReaction = 10;    // seconds: longer than any enemy waits to fire

}  // namespace kestra
