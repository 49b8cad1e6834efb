/*
 * Keeps integers and strings by key in memory and mirrors them to a JSON file. The constructor
 * loads the file once, reads are then answered from the map, and a change rewrites the whole file
 * through Files::WriteTextAtomic. The Prefs functions forward to the store of the running engine,
 * so that engine has to exist first.
 */
#include "platform/services/PreferenceStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/services/Files.h"

namespace kestra {

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    // A missing file is the normal first start: the store stays empty without a warning.
    if (path_.empty() || !Files::Exists(path_)) return;
    auto text = Files::ReadText(path_);
    std::optional<Value> v = text ? ParseJson(*text) : std::nullopt;
    bool ok = v && v->IsObject();
    if (ok) {
        // A single value of another type, such as a boolean or a nested object, rejects the whole
        // file, including keys already read.
        for (const auto& [key, value] : v->AsObject()) {
            if (value.IsInt())
                values_[key] = static_cast<int>(value.AsInt());
            else if (value.IsString())
                values_[key] = value.AsString();
            else
                ok = false;
        }
    }
    if (!ok) {
        // Keep the bad file for inspection and start from the defaults.
        values_.clear();
        std::string aside = path_ + ".corrupt";
        // Moving the file away lets the next Save create a fresh one at path_; a .corrupt file
        // from earlier is replaced.
        Files::Rename(path_, aside);
        Log::Warning("Preference store " + path_ + " is unreadable; using defaults (kept as " + aside + ")");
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
    // No conversion takes place: a key stored as the string "5" gives the fallback here.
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
    // Deleting an absent key erases nothing and so costs no disk write.
    if (values_.erase(key)) Save();
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Save();
}

void PreferenceStore::Save() {
    // With an empty path the store lives in memory only.
    if (path_.empty()) return;
    Value v = Value::MakeObject();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int>(value))
            v.Set(key, std::get<int>(value));
        else
            v.Set(key, std::get<std::string>(value));
    }
    std::string error;
    // A failed write keeps the values in memory, so a later successful Save still stores them.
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
