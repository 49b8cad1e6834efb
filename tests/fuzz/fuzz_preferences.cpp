// The preference store: whatever preferences.json holds, the store opens (with the file's
// values or the defaults, the bad file kept aside), and what it saves reads back the same.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"

using namespace kestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        Log::SetStderr(false);
        return fuzz::ScratchDir("prefs");
    }();
    fuzz::Empty(dir);
    const std::string path = dir + "/preferences.json";
    fuzz::WriteFile(path, data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    PreferenceStore store(path);
    bool kept = Files::ReadText(path).value_or("") == input ||
                Files::ReadText(path + ".corrupt").value_or("") == input;
    if (!kept) std::abort();

    // A value set is saved with every other one and reads back.
    int sound = store.GetInt("Sound", 1);
    std::string claim = store.GetString("Reward_Claim_DateTime", "none");
    store.SetInt("privacy", 1);
    PreferenceStore again(path);
    if (again.GetInt("privacy", 0) != 1) std::abort();
    if (again.GetInt("Sound", 1) != sound) std::abort();
    if (again.GetString("Reward_Claim_DateTime", "none") != claim) std::abort();
    if (Files::Exists(path + ".corrupt.2")) std::abort();  // what it wrote was readable
    return 0;
}
