#include "kit/session/Kestra_SaveLoad.h"

#include <filesystem>

#include "kit/session/EngineSingleton.h"
#include "kit/session/SaveFailureNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Sha256.h"

namespace kestra {

namespace {

std::shared_ptr<SaveData>& CurrentRecord() {
    auto& record = SaveData::Instance();
    if (!record) {
        // Saving with no current record (between a discard and a new record) would lose the
        // managers' lists; start an empty one as a new session would.
        Log::Warning("No current save record; starting an empty one");
        record = std::make_shared<SaveData>();
    }
    return record;
}

// The digest covers the record serialized with an empty digest.
std::string DigestOf(const SaveData& record) {
    SaveData copy(record.UnlockedPlayers, record.modesData, record.items);
    return Kestra_SaveLoad::HashGenerator(copy.ToJson());
}

// The last save this engine wrote and synced. Starting a session saves the same record once per
// mode, and each write syncs the file and its folder to the disk: a save of those same bytes,
// while the file still holds them, has nothing to add and is not written again.
struct LastWrittenSave {
    std::string path, text;

    bool Holds(const std::string& p, const std::string& t) const {
        if (path.empty() || p != path || t != text) return false;
        auto now = Files::ReadTextLimited(p, kMaxDataFileBytes);
        return now && *now == t;
    }
};

}  // namespace

std::string Kestra_SaveLoad::GetSavePath() {
    return Files::Join(Engine::Get().dataDir(), kFileName);
}

SaveData Kestra_SaveLoad::SaveObjectCreator() {
    auto& record = CurrentRecord();
    return SaveData(record->UnlockedPlayers, record->modesData, record->items);
}

std::string Kestra_SaveLoad::HashGenerator(const std::string& saveContent) {
    return Sha256Hex(saveContent);
}

bool Kestra_SaveLoad::SaveProgress(bool sync) {
    auto& record = CurrentRecord();
    record->hashOfSaveData = HashGenerator(SaveObjectCreator().ToJson());
    std::string path = GetSavePath();
    std::string text = record->ToJson();
    LastWrittenSave& last = EngineSingletonOf<LastWrittenSave>();
    if (last.Holds(path, text) && !SaveFailureNotice::Health().failing) return true;
    last = {};
    std::string error;
    if (!Files::WriteTextAtomic(path, text, &error, sync)) {
        Log::Error("Could not save progress to " + path + " (" + error + "); the previous save file is kept");
        // The record stays in memory, so the next save writes everything again.
        SaveFailureNotice::Failed(error);
        return false;
    }
    if (sync) last = {path, std::move(text)};
    if (SaveFailureNotice::Health().failing) Log::Info("Progress saved again to " + path);
    SaveFailureNotice::Succeeded();
    return true;
}

namespace {

// Amounts of a file written by an older build may be negative; a balance never is.
void ClearNegativeAmounts(SaveData& record, const std::string& path) {
    if (!record.items) return;
    for (InventoryItem& entry : *record.items) {
        if (entry.Amount >= 0) continue;
        Log::Warning("Save file " + path + " holds " + std::to_string(entry.Amount) + " of " +
                     ToString(entry.item) + "; a balance cannot be negative, using 0");
        entry.Amount = 0;
    }
}

}  // namespace

void Kestra_SaveLoad::LoadProgress() {
    std::string path = GetSavePath();
    Files::MakeDirectories(Engine::Get().dataDir());
    if (Files::RemoveLeftoverTemp(path))
        Log::Info("Removed a temporary file of " + path + ", left by an interrupted save");
    if (auto target = Files::DanglingLinkTarget(path)) {
        // The player's progress may be on a disk that is not there now: the link is kept, and
        // each save fails (and says so) until it leads into a folder again.
        const std::string folder = std::filesystem::path(*target).parent_path().string();
        if (Files::IsFolder(folder))
            Log::Warning("Save file " + path + " is a link to " + *target +
                         ", which does not exist yet; a new game starts there");
        else
            Log::Error("Save file " + path + " is a link to " + *target + ", whose folder " + folder +
                       " does not exist; the link is kept, and progress cannot be saved until it leads to "
                       "a folder again");
    }
    if (!Files::Exists(path)) {
        Log::Info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }

    std::string problem;
    std::optional<Value> parsed;
    if (auto text = Files::ReadTextLimited(path, kMaxDataFileBytes, &problem); !text) {
        problem = "it " + problem;
    } else {
        JsonError jsonError;
        parsed = ParseJson(*text, &jsonError);
        if (!parsed) problem = "it is not valid JSON: " + jsonError.message;
    }
    auto& record = CurrentRecord();
    if (parsed && !record->ReadFrom(*parsed, &problem)) parsed.reset();

    if (!parsed) {
        // Nothing is destroyed: the unreadable file is kept beside the new one, and an earlier
        // kept file is not replaced.
        if (auto aside = Files::KeepAside(path, ".corrupt")) {
            Log::Warning("Save file " + path + " is invalid (" + problem + "); kept it as " + *aside +
                         " and reset your progress");
        } else {
            Log::Error("Save file " + path + " is invalid (" + problem +
                       ") and could not be moved aside; resetting your progress");
        }
        SaveData::Instance() = std::make_shared<SaveData>();
        SaveProgress();
        RecordReplaced().Invoke();
    } else if (DigestOf(*record) != record->hashOfSaveData) {
        // The progress resets, but the modified file is kept aside first (never replacing an
        // earlier copy) instead of being deleted.
        SaveData::Instance() = std::make_shared<SaveData>();
        auto aside = Files::KeepAside(path, ".modified");
        if (!aside) DeleteProgress();
        SaveProgress();
        Log::Warning(std::string("Save file modification detected, Resetting your progress !") +
                     (aside ? " The modified file is kept as " + *aside : std::string()));
        RecordReplaced().Invoke();
    } else {
        ClearNegativeAmounts(*record, path);
    }
    Log::Info("Game Load Successful --> " + path);
}

namespace {

struct RecordReplacedEvent {
    Event<> event;
};

}  // namespace

Event<>& Kestra_SaveLoad::RecordReplaced() {
    return EngineSingletonOf<RecordReplacedEvent>().event;
}

void Kestra_SaveLoad::DeleteProgress() {
    std::string path = GetSavePath();
    if (Files::Exists(path)) Files::Delete(path);
}

}  // namespace kestra
