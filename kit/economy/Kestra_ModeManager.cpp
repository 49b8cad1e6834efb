/*
 * Keeps one saved entry per configured mode, paired by position, and opens a locked entry once the
 * modes it depends on have enough unlocked levels. Start-up goes through Initialize, which adopts
 * the record's list, seeds it if needed and ends in CheckConditions. Look-ups and edits adopt the
 * current record's list first, so they work on what will be saved, and edits write the file at
 * once. Changing unlocked levels does not open dependent modes by itself; that waits for the next
 * CheckConditions.
 */
#include "kit/economy/Kestra_ModeManager.h"

#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

namespace {

// EngineSingletonOf finds its object by type, so this wrapper gives the unlock event a type of its
// own instead of a bare Event<int>.
struct ModeUnlockedEvent {
    Event<int> event;
};

}  // namespace

Event<int>& Kestra_ModeManager::ModeUnlocked() {
    return EngineSingletonOf<ModeUnlockedEvent>().event;
}

void Kestra_ModeManager::Awake() {
    if (ClaimPersistentSingleton(Registered(), this)) Initialize();
}

void Kestra_ModeManager::TakeSavedList() {
    // The manager's list object outlives re-reads and resets: look-ups handed out stay valid.
    if (auto& record = SaveData::Instance())
        AdoptInto(modesData, record->modesData);
    else if (!modesData)
        modesData = MakeSharedList<Modes_Data>();
}

void Kestra_ModeManager::Seed() {
    modesData->clear();
    // Entries start locked, even for modes without conditions. The CheckConditions that follows
    // opens those and raises ModeUnlocked for them.
    for (const GameModeHandler& h : gameModes)
        modesData->emplace_back(ToString(h.modeType), h.totalLevels, 1, true);
    SaveModesData();
}

void Kestra_ModeManager::Initialize() {
    // Before the session has begun there is no record to adopt: the kit's start-up initializes
    // the manager then (a seed now would save an empty record over the player's file).
    if (!GameManager::Instance().Initialized) return;
    TakeSavedList();
    if (modesData->empty() || resetData) Seed();
    if (gameModes.empty()) {
        Log::Error("No Modes Defined");
        return;
    }
    // Five handlers against four saved entries stop here, before any lock is evaluated. More saved
    // entries than handlers are accepted, and CheckConditions leaves the surplus alone.
    if (gameModes.size() > modesData->size()) {
        Log::Error(
            "Modes Manager contains more modes than saved file (REMOVE EXTRA MODES OR TURN ON RESET DATA)");
        return;
    }
    CheckConditions();
}

void Kestra_ModeManager::SeedFromConfiguration() {
    TakeSavedList();
    Seed();
    if (!gameModes.empty()) CheckConditions();
}

bool Kestra_ModeManager::ConditionsMet(const GameModeHandler& handler) const {
    // Every condition must hold; a condition naming a mode that is not saved does not.
    for (const ModeUnlockConditions& c : handler.unlockConditions) {
        std::string name = ToString(c.modeType);
        const Modes_Data* required = nullptr;
        for (const Modes_Data& m : *modesData)
            if (m.ModeName == name) {
                required = &m;
                break;
            }
        // With levels at 5, unlockedLevels of 6 passes (6 - 1 = 5) and 5 fails (4 < 5). The
        // required mode's own lock is not looked at.
        if (!required || required->unlockedLevels - 1 < c.levels) return false;
    }
    return true;
}

void Kestra_ModeManager::CheckConditions() {
    TakeSavedList();
    // Saved entry i belongs to handler i: pairing is by position.
    size_t count = std::min(gameModes.size(), modesData->size());
    for (size_t i = 0; i < count; ++i) {
        Modes_Data& entry = (*modesData)[i];
        bool wasLocked = entry.locked;
        if (gameModes[i].unlockConditions.empty() || !entry.locked) {
            entry.locked = false;  // a mode once open stays open
        } else if (ConditionsMet(gameModes[i])) {
            entry.locked = false;
        }
        if (wasLocked && !entry.locked) {
            ModeUnlocked().Invoke(static_cast<int>(i));
            Log::Info("New Mode Unlocked  " + entry.ModeName);
        }
        SaveModesData();
    }
}

Modes_Data* Kestra_ModeManager::GetMode_Data(const std::string& modeName) {
    int i = GetMode_Index(modeName);
    return i < 0 ? nullptr : &(*modesData)[static_cast<size_t>(i)];
}

int Kestra_ModeManager::GetMode_Index(const std::string& modeName) {
    TakeSavedList();
    for (size_t i = 0; i < modesData->size(); ++i)
        if ((*modesData)[i].ModeName == modeName) return static_cast<int>(i);
    return -1;
}

bool Kestra_ModeManager::ChecklockMode(const std::string& modeName) {
    Modes_Data* m = GetMode_Data(modeName);
    // False also for an unknown name; GetMode_Index tells the two cases apart.
    return m && m->locked;
}

// Bypasses the unlock conditions and raises no ModeUnlocked; later checks keep the mode open.
void Kestra_ModeManager::UnlockMode(const std::string& modeName) {
    int i = GetMode_Index(modeName);
    if (i < 0)
        Log::Error("Mode not found");
    else
        (*modesData)[static_cast<size_t>(i)].locked = false;
    SaveModesData();
}

void Kestra_ModeManager::UpdateUnlockLevels(const std::string& modeName, int unlckLevels) {
    TakeSavedList();
    for (Modes_Data& m : *modesData)
        if (m.ModeName == modeName) m.unlockedLevels = unlckLevels;
    SaveModesData();
}

void Kestra_ModeManager::SaveModesData() {
    if (!modesData) modesData = MakeSharedList<Modes_Data>();
    auto& record = SaveData::Instance();
    if (record) record->modesData = modesData;
    Kestra_SaveLoad::SaveProgress();
}

}  // namespace kestra
