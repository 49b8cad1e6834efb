// The inventory panel: one row per inventory entry (the row template's children "Name" and
// "Amount" show the item's name and the amount held), built under `content` on the first opening
// and reused after. Each opening re-reads the save file, then refreshes the rows at once and every
// second of real time while the panel is shown, so that the refresh goes on with the game frozen.
// Entries that come after the rows were built get rows of their own at the next refresh; rows
// whose entry is gone are hidden.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"

namespace kestra {

class ItemsHandler : public Component {
  public:
    TemplateRef itemTemplate;  // one row, with children "Name" and "Amount" carrying a Text
    Ref<Transform> content;    // parent of the rows
    std::vector<Ref<GameObject>> generatedItems;
    bool showing = false;
    bool isInventory = false;  // the inventory held an entry when the panel opened

    // Writes every entry's name and amount into its row.
    void UpdateInventory();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine UpdateItems();
    void AddRow();
    bool built_ = false;
};

}  // namespace kestra
