// Creates the objects of `gameObjects` at their spawn points (on activation when `onEnable` is
// set, or when an event calls Instantiate), then runs `OnComplete` `onCompleteDelay` seconds of
// game time later through the delayed call "Complete". What it creates is not kept: the objects
// have no parent and live on their own.
#pragma once

#include <vector>

#include "game/scripting/ObjectInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace kestra {

class InstantiateObject : public Component {
  public:
    bool onEnable = false;
    std::vector<ObjectInfo> gameObjects;
    float onCompleteDelay = 0;
    Event<> OnComplete;

    void OnEnable() override;

    // Creates one full set, in list order. An entry without its template or its spawn point is
    // skipped with an error; the others are created and "Complete" is still scheduled.
    void Instantiate();
    // Runs OnComplete; the delayed call "Complete".
    void Complete();
};

}  // namespace kestra
