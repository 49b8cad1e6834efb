/*
 * Scaling by the frame's game time keeps the turning rate independent of frame rate.
 */
#include "platform/core/Spinner.h"

#include "platform/core/TimeState.h"

namespace kestra {

void Spinner::Update() {
    transform()->Rotate(degreesPerSecond * Time::deltaTime(), Space::Self);
}

}  // namespace kestra
