// The daily reward schedule: the time of the last claim and the row of the next reward are kept
// in the preference store ("Reward_Claim_DateTime", "Next_Reward_Index"). A check loop looks
// at the elapsed time 1 second after creation and then every checkForRewardDelay + 1 seconds
// of game time and announces through its two events whether the reward is ready.
// The schedule is rolling: the next reward is due nextRewardDelay hours after the last claim.
// One manager per scene; it ends with its scene.
#pragma once

#include <string>

#include "kit/session/EngineInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/io/Clock.h"
#include "platform/time/Routine.h"

namespace kestra {

class RewardsDatabase;

class DailyRewardsManager : public Component, public EngineInstance<DailyRewardsManager> {
  public:
    static constexpr const char* kClaimTimeKey = "Reward_Claim_DateTime";
    static constexpr const char* kNextIndexKey = "Next_Reward_Index";

    // Raised when a check finds the reward ready (once per readiness) / not ready; the running
    // engine's events.
    static Event<>& rewardAvailableEvent();
    static Event<>& rewardNotAvailableEvent();

    Ref<RewardsDatabase> rewardDatabse;  // the reward table
    float nextRewardDelay = 20;          // in hours: the wait after a claim
    float checkForRewardDelay = 5;       // in seconds: the pause between checks
    int nextRewardIndex = 0;             // row of the reward to be claimed next
    bool isRewardReady = false;

    void Awake() override;

    void Initialize();
    // Pays the reward at nextRewardIndex into the inventory and starts the next wait. False
    // (logged, nothing changed) when there is no row or no inventory to pay into.
    bool Claimed();
    // One check of the loop: raises one of the events (nothing while the reward is ready).
    void CheckForReward();
    // Hours since the stored claim time (negative when the clock was set back before it).
    double HoursSinceLastClaim();

  private:
    Routine CheckLoop();
    DateTime LastClaimTime();
};

}  // namespace kestra
