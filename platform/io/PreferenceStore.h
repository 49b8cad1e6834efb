// The preference store: integers and texts by key, kept in one JSON file in the data folder
// and written atomically on every set.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace kestra {

class PreferenceStore {
  public:
    // An empty path keeps the values in memory only.
    explicit PreferenceStore(std::string path);

    bool HasKey(const std::string& key) const;
    // Whether the key holds a whole number (false for a text or a missing key).
    bool HoldsInt(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::string& path() const { return path_; }

  private:
    void Save();
    std::string path_;
    std::map<std::string, std::variant<int, std::string>> values_;
};

// Static access to the running engine's store, for component code.
struct Prefs {
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
};

}  // namespace kestra
