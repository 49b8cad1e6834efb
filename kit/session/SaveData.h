// The one record of all progress that outlives the process: unlocked characters, each mode's
// progress, and the inventory, with a digest of its own contents. The managers hold the same
// list objects and change them in place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/session/InventoryItem.h"
#include "kit/session/Modes_Data.h"
#include "kit/session/SharedList.h"
#include "platform/core/Value.h"

namespace kestra {

class SaveData {
  public:
    SharedList<int> UnlockedPlayers;
    SharedList<Modes_Data> modesData;
    SharedList<InventoryItem> items;
    std::string hashOfSaveData;

    // The empty record: three new empty lists, no digest.
    SaveData();
    // The copy record: shares the given list objects, no digest.
    SaveData(SharedList<int> unlockedPlayers, SharedList<Modes_Data> modes,
             SharedList<InventoryItem> inventory);

    // The current record; none between a discard and the next record being made current.
    static std::shared_ptr<SaveData>& Instance();

    // The record as the file holds it: members "UnlockedPlayers", "modesData", "items",
    // "hashOfSaveData", in this order; an entry of a list holds the registered fields of its
    // record (Modes_Data, InventoryItem) in their registered order.
    Value ToValue() const;
    // The file's text: the record written with four-space indentation, no trailing newline.
    std::string ToJson() const;

    // Overwrites each member that `v` holds with new list objects, leaving the others as they
    // are. Nothing is changed and false is returned (with the reason) when a member has the
    // wrong shape.
    bool ReadFrom(const Value& v, std::string* error);
};

}  // namespace kestra
