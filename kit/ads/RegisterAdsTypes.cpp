/*
 * Describes the reward and store records and the three components to the registry, under the names
 * by which content and configured actions refer to them. Each record is registered before the
 * component whose lists hold it, and RewardItem before the two records that build on it. A member
 * left out here stays internal to the code.
 */
#include "kit/RegisterKitTypes.h"
#include "kit/ads/Kestra_OfferWall.h"
#include "kit/ads/Kestra_RewardedItems.h"
#include "kit/ads/Kestra_StoreManager.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kestra {

void RegisterAdsTypes() {
    auto& reg = Registry::Get();
    reg.Record<RewardItem>("RewardItem")
        .Field("AfterReward", &RewardItem::AfterReward)
        .Field("message", &RewardItem::message)
        .Field("rewardButton", &RewardItem::rewardButton);
    // The Base call brings in the fields of RewardItem, so only the two additional members are
    // listed. The count goes through Amount rather than Field, as the price and quantity of
    // VirtualItem do.
    reg.Record<InventoryRewards>("InventoryRewards")
        .Base<RewardItem>()
        .Field("item", &InventoryRewards::item)
        .Amount("amount", &InventoryRewards::amount);
    // This name is the text that ShowRewardedVideo compares with the one an action passes.
    reg.Record<OtherRewards>("OtherRewards").Base<RewardItem>().Field("name", &OtherRewards::name);

    // currentReward is state, not configuration.
    reg.Component<Kestra_RewardedItems>("Kestra_RewardedItems")
        .Field("TestMode", &Kestra_RewardedItems::TestMode)
        .Field("message", &Kestra_RewardedItems::message)
        .Field("inventoryRewards", &Kestra_RewardedItems::inventoryRewards)
        .Field("otherRewards", &Kestra_RewardedItems::otherRewards)
        .Method("ShowRewardedVideo", static_cast<void (Kestra_RewardedItems::*)(const std::string&)>(
                                         &Kestra_RewardedItems::ShowRewardedVideo))
        .Method("ShowMessage", &Kestra_RewardedItems::ShowMessage);

    // Only the watch request is open to actions. GiveRewards and RewardedVideoCompleted are left
    // out, so an action cannot reach the payment directly through this component.
    reg.Component<Kestra_OfferWall>("Kestra_OfferWall")
        .Field("OfferWall", &Kestra_OfferWall::OfferWall)
        .Method("ShowRewardedVideo", &Kestra_OfferWall::ShowRewardedVideo);

    // PurchaseVirtualItem relies on content refusing negative values of CurrencyAmount and
    // AmountToGive at load, and tests them again for entries set in another way.
    reg.Record<VirtualItem>("VirtualItem")
        .Field("itemName", &VirtualItem::itemName)
        .Field("displayName", &VirtualItem::displayName)
        .Field("description", &VirtualItem::description)
        .Field("CurrencyType", &VirtualItem::CurrencyType)
        .Amount("CurrencyAmount", &VirtualItem::CurrencyAmount)
        .Amount("AmountToGive", &VirtualItem::AmountToGive)
        .Field("Icon", &VirtualItem::Icon)
        .Field("ItemButton", &VirtualItem::ItemButton);
    reg.Component<Kestra_StoreManager>("Kestra_StoreManager")
        .Field("message", &Kestra_StoreManager::message)
        .Field("VirtualItems", &Kestra_StoreManager::VirtualItems)
        .Method("PurchaseVirtualItem", &Kestra_StoreManager::PurchaseVirtualItem)
        .Method("CloseStore", &Kestra_StoreManager::CloseStore)
        .Method("ShowMessage", &Kestra_StoreManager::ShowMessage);
}

}  // namespace kestra
