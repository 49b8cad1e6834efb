// The daily reward table: row n-1 is the reward of day n, and the table repeats after its last
// row. Designers edit it as the template "Daily Rewards/RewardsDB"; a scene instances that
// template and the rewards manager references the instance.
#pragma once

#include <vector>

#include "game/dailyrewards/Reward.h"
#include "platform/core/Component.h"

namespace kestra {

class RewardsDatabase : public Component {
  public:
    static constexpr const char* kTemplatePath = "Daily Rewards/RewardsDB";

    std::vector<Reward> rewards;

    int rewardsCount() const { return static_cast<int>(rewards.size()); }
    // The row at `index`; a row paying nothing (0 Coins) for an index outside the table.
    Reward GetReward(int index) const;
};

}  // namespace kestra
