/*
 * Registers the inventory label and its three public fields by name; shown_ and first_ are left
 * out, being state that Show keeps while running.
 */
#include "game/RegisterGameTypes.h"
#include "game/screens/InventoryAmountLabel.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace kestra {

void RegisterGameScreensTypes() {
    Registry::Get()
        .Component<InventoryAmountLabel>("InventoryAmountLabel")
        .Field("item", &InventoryAmountLabel::item)
        .Field("label", &InventoryAmountLabel::label)
        .Field("format", &InventoryAmountLabel::format);
}

}  // namespace kestra
