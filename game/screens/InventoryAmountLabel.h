// Shows how many of an inventory item (coins, gems, bullets, ...) the player holds in a text
// label, and keeps it current: a purchase, a reward or a reset shows at once. `format` places the
// amount where it says "{0}" ("Owned: {0}"); a missing entry shows as 0.
#pragma once

#include <string>

#include "kit/session/Kestra_Base.h"
#include "platform/core/Component.h"

namespace kestra {

class Text;

class InventoryAmountLabel : public Component {
  public:
    Items item = Items::Coins;
    Ref<Text> label;  // none: the text on this object
    std::string format = "{0}";

    void Start() override;
    void Update() override;

  private:
    void Show(bool force);
    int shown_ = 0;
    bool first_ = true;
};

}  // namespace kestra
