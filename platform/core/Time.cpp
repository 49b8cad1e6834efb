/*
 * Forwards the static time calls to the current engine's TimeState, looked up anew on each call;
 * times kept there as double are narrowed to float only on return.
 */
#include "platform/core/Engine.h"
#include "platform/core/TimeState.h"

namespace kestra {

static TimeState& T() {
    return Engine::Get().time();
}

float Time::deltaTime() {
    return static_cast<float>(T().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::time() {
    return static_cast<float>(T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards.
    T().timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() {
    return T().frameCount;
}

}  // namespace kestra
