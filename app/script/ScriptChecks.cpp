/*
 * Holds a script's expectations against the running game and answers with nothing when one holds,
 * or with a sentence about what was found. The object checks look a path up with inactive objects
 * included, and turn to DescribeMatches for the message when nothing matches. Text and inventory
 * amounts come through UiText and InventoryAmount, while the log checks search the lines they are
 * handed. FindClickTarget differs: it returns the object to click and reports through its output
 * string. No state is kept here between calls.
 */
#include "app/script/ScriptChecks.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/PreferenceStore.h"

namespace kestra {

namespace {

constexpr size_t kListed = 5;  // matching objects named in a message

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// The nearest ancestor that is off gets named: for Shop/Panel/Play with Shop and Panel both off,
// the result is "inactive: Panel is off". An object's own flag is tested first, so one that is
// itself off reads just "inactive".
std::string State(const GameObject* o) {
    if (o->activeInHierarchy()) return "active";
    if (!o->activeSelf()) return "inactive";
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return "inactive: " + t->gameObject()->name + " is off";
    return "inactive";
}

// Seven objects give the first five paths and then " and 2 more".
std::string List(const std::vector<GameObject*>& objects, bool withState) {
    std::string out;
    for (size_t i = 0; i < objects.size() && i < kListed; ++i) {
        if (i) out += ", ";
        out += objects[i]->Path();
        if (withState) out += " (" + State(objects[i]) + ")";
    }
    if (objects.size() > kListed) out += " and " + std::to_string(objects.size() - kListed) + " more";
    return out;
}

std::string LastName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DescribeMatches(const World& world, const std::string& path) {
    auto matches = world.FindAll(path, true);
    if (!matches.empty()) return List(matches, true);
    std::string out = "no object matches '" + path + "'";
    std::string last = LastName(path);
    // A path without a slash equals its last name, so a second search would only repeat the first.
    if (last != path) {
        auto named = world.FindAll(last, true);
        if (!named.empty()) out += "; objects named '" + last + "': " + List(named, false);
    }
    return out;
}

CheckFailure CheckActive(const World& world, const std::string& path, bool wantActive) {
    GameObject* o = world.Find(path, true);
    if (!o) return DescribeMatches(world, path);
    if (o->activeInHierarchy() == wantActive) return std::nullopt;
    // The first match alone decides, even if a later one has the wanted state; the others are
    // listed so that an ambiguous path shows in the message.
    auto matches = world.FindAll(path, true);
    std::string found = o->Path() + " is " + State(o);
    if (matches.size() > 1) found += "; every match: " + List(matches, true);
    return found;
}

CheckFailure CheckText(const World& world, const std::string& path, const std::string& text) {
    GameObject* o = world.Find(path, true);
    if (!o) return DescribeMatches(world, path);
    std::optional<std::string> shown = UiText(o);
    if (!shown) return o->Path() + " has no text";
    if (*shown == text) return std::nullopt;
    return o->Path() + " shows " + Quote(*shown);
}

CheckFailure CheckPref(PreferenceStore& prefs, const std::string& key, const std::string& value) {
    if (!prefs.HasKey(key)) return "no preference '" + key + "' is set";
    // A number is compared by its decimal text, so a stored 7 matches "7" but not "07" or "+7".
    if (!prefs.HoldsInt(key)) {
        std::string text = prefs.GetString(key);
        if (text == value) return std::nullopt;
        return "'" + key + "' is the text " + Quote(text);
    }
    int number = prefs.GetInt(key);
    if (std::to_string(number) == value) return std::nullopt;
    return "'" + key + "' is the number " + std::to_string(number);
}

CheckFailure CheckItem(Engine& engine, const std::string& item, int amount) {
    std::string why;
    std::optional<int> have = InventoryAmount(engine, item, why);
    if (!have) return why;
    // An amount of 0 is a value like others here; only a failed lookup takes the branch above.
    if (*have == amount) return std::nullopt;
    return "the inventory holds " + std::to_string(*have) + " of '" + item + "'";
}

CheckFailure CheckLog(const std::vector<std::string>& lines, const std::string& text) {
    // The search is for a case-sensitive part of a line. An empty text is found in any line, so it
    // holds once something was written.
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return std::nullopt;
    std::string found = "no such line among " + std::to_string(lines.size()) + " written";
    if (!lines.empty()) found += "; the last: " + Quote(lines.back());
    return found;
}

CheckFailure CheckNoLog(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return "the line " + Quote(line) + " was written";
    return std::nullopt;
}

GameObject* FindClickTarget(Engine& engine, const std::string& path, UiRect& rect, std::string& found) {
    bool anyActive = false;
    GameObject* target = nullptr;
    engine.world().ForEachObject([&](GameObject* o) {
        if (!World::PathMatches(o, path)) return true;
        anyActive = true;
        // A match without a screen rectangle is passed over, so a later match of the same path can
        // still be the target. `rect` is written only when a target is found, and `found` only
        // when none is.
        if (auto r = UiScreenRect(o)) {
            rect = *r;
            target = o;
        }
        return target == nullptr;
    });
    if (target) return target;
    if (!anyActive) {
        found = "no active object matches; " + DescribeMatches(engine.world(), path);
    } else {
        found = "no active match is a UI element; " + DescribeMatches(engine.world(), path);
    }
    return nullptr;
}

}  // namespace kestra
