// The expectations of scenario scripts. Each check returns nothing when the expectation holds,
// and otherwise a description of what was found instead, for the failure message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/script/ScriptProbes.h"

namespace kestra {

class Engine;
class GameObject;
class PreferenceStore;
class World;

using CheckFailure = std::optional<std::string>;

// A PATH names the first object in scene order (inactive ones included) whose own name and
// ancestors' names end with the chain.
CheckFailure CheckActive(const World& world, const std::string& path, bool wantActive);
CheckFailure CheckText(const World& world, const std::string& path, const std::string& text);
CheckFailure CheckPref(PreferenceStore& prefs, const std::string& key, const std::string& value);
CheckFailure CheckItem(Engine& engine, const std::string& item, int amount);
CheckFailure CheckLog(const std::vector<std::string>& lines, const std::string& text);
// The opposite: no line written so far contains the text.
CheckFailure CheckNoLog(const std::vector<std::string>& lines, const std::string& text);

// Every object the path matches, with its state: "Menu/Play (active), Shop/Play (inactive: Shop
// is off)"; when none does, the objects that carry the path's last name.
std::string DescribeMatches(const World& world, const std::string& path);

// The first active UI element the path matches and its rectangle (for `click`); nullptr with
// what was found when there is none.
GameObject* FindClickTarget(Engine& engine, const std::string& path, UiRect& rect, std::string& found);

}  // namespace kestra
