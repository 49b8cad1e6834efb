/*
 * Holds the fixed table of skill profiles and looks them up by name.
 */
#include "app/bot/SkillProfiles.h"

namespace kestra {

const std::vector<SkillProfile>& SkillProfiles() {
    // Built once on the first call, so the returned reference stays valid afterwards.
    static const std::vector<SkillProfile> profiles = {
        {"new", 60, 0.9, "a first-time player: slow to react, shots stray up to 60 px"},
        {"human-like", 40, 0.5, "a player who knows the game: shots stray up to 40 px, about 0.5 s to react"},
        {"expert", 12, 0.3, "a practised hand: shots stray up to 12 px, about 0.3 s to react"},
    };
    return profiles;
}

// The match is exact, including case, and the caller gets a copy.
std::optional<SkillProfile> FindSkillProfile(const std::string& name) {
    for (const SkillProfile& p : SkillProfiles())
        if (p.name == name) return p;
    return std::nullopt;
}

std::string SkillProfileNames() {
    std::string out;
    // The separator is skipped while the text is empty, so none leads.
    for (const SkillProfile& p : SkillProfiles()) out += (out.empty() ? "" : ", ") + p.name;
    return out;
}

}  // namespace kestra
