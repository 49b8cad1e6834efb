/*
 * Keeps preferences in a map that is filled once from a JSON file and written back whole after a
 * change. Reads are answered from memory; the setters and deletions change the map and then call
 * Save, which replaces the file atomically. A file that cannot be used is moved aside if possible,
 * and the map starts empty. The Prefs functions forward to the store that the engine holds.
 */
#include "platform/io/PreferenceStore.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/io/Files.h"

namespace kestra {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    // Done even when the file itself is missing, as after a first save that was killed.
    if (Files::RemoveLeftoverTemp(path_))
        Log::Info("Removed a temporary file of " + path_ + ", left by an interrupted save");
    // No file is normal on a first start and is not reported as a problem.
    if (!Files::Exists(path_)) return;
    std::string problem;
    auto text = Files::ReadTextLimited(path_, kMaxDataFileBytes, &problem);
    std::optional<Value> v;
    if (text) {
        JsonError jsonError;
        v = ParseJson(*text, &jsonError);
        if (!v) problem = "is not valid JSON: " + jsonError.message;
    }
    if (v && !v->IsObject()) problem = "does not hold an object of keys";
    if (v && v->IsObject()) {
        for (const auto& [key, value] : v->AsObject()) {
            // A number outside int is refused, not cut down: 3000000000 is an integer but too
            // large, and being no string either, it makes the whole file count as bad.
            if (value.IsInt() && value.AsInt() >= INT32_MIN && value.AsInt() <= INT32_MAX)
                values_[key] = static_cast<int>(value.AsInt());
            else if (value.IsString())
                values_[key] = value.AsString();
            else if (problem.empty())
                problem = "holds '" + key + "', which is neither a text nor an integer of int range";
        }
    }
    // One bad entry condemns the whole file, so entries already loaded are dropped too.
    if (!problem.empty()) {
        // Keep the bad file for inspection, never replacing an earlier copy, and start from the
        // defaults.
        values_.clear();
        if (auto aside = Files::KeepAside(path_, ".corrupt"))
            Log::Warning("Preference store " + path_ + " is unreadable (it " + problem +
                         "); using defaults (kept as " + *aside + ")");
        else
            Log::Error("Preference store " + path_ + " is unreadable (it " + problem +
                       ") and could not be moved aside; using defaults");
    }
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

bool PreferenceStore::HoldsInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Kinds are not converted: a key holding the text "5" gives the fallback here.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
    return std::get<std::string>(it->second);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // Deleting a missing key changes nothing, so the file is not written.
    if (values_.erase(key)) Save();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Save();
}

void PreferenceStore::Save() {
    if (path_.empty()) return;
    Value v = Value::MakeObject();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int>(value))
            v.Set(key, std::get<int>(value));
        else
            v.Set(key, std::get<std::string>(value));
    }
    std::string error;
    // Syncs to the disk too, so each set costs a full file write. On failure the new value stays
    // in memory and goes out with the next save that succeeds.
    if (!Files::WriteTextAtomic(path_, DumpJson(v, 2) + "\n", &error))
        Log::Error("Preference store not saved: " + error);
}

bool Prefs::HasKey(const std::string& key) {
    return Engine::Get().prefs().HasKey(key);
}
int Prefs::GetInt(const std::string& key, int fallback) {
    return Engine::Get().prefs().GetInt(key, fallback);
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return Engine::Get().prefs().GetString(key, fallback);
}
void Prefs::SetInt(const std::string& key, int value) {
    Engine::Get().prefs().SetInt(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Engine::Get().prefs().SetString(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
    Engine::Get().prefs().DeleteKey(key);
}

}  // namespace kestra
