// Content reaching up to the renderer and sideways to its neighbour physics; time is below it.
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/time/Scheduler.h"
