// The store panel: inventory items bought with coins or gems. When the store first becomes
// active it fills in each entry button's name, price and picture and wires it to buying that
// entry; each purchase checks the price, adds the items, takes the price and reports the
// outcome in the message box.
#pragma once

#include <string>
#include <vector>

#include "kit/ads/VirtualItem.h"
#include "platform/core/Component.h"

namespace kestra {

class Text;

class Kestra_StoreManager : public Component {
  public:
    Ref<Text> message;                      // its parent object is the message box
    std::vector<VirtualItem> VirtualItems;  // an entry's index is its id

    void Start() override;

    // Buys entry `id` once.
    void PurchaseVirtualItem(int id);
    // Unfreezes game time and audio and hides the store's object.
    void CloseStore();

    void InitializeStore();
    void ShowMessage(const std::string& value);

  private:
    bool initialized_ = false;
};

}  // namespace kestra
