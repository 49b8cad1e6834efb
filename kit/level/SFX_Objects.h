// The sounds of a level: background loops (stopped when the level ends), the two end sounds
// and the countdown object shown in a timed level's last 15 seconds.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

struct SFX_Objects {
    std::vector<Ref<GameObject>> BGMusicLoops;
    AudioClip LevelCompleteSFX;
    AudioClip LevelFailedSFX;
    Ref<GameObject> CountDown;
};

}  // namespace kestra
