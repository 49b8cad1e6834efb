// Content reaching up to the renderer and sideways to its neighbour physics; time is below it.
#include "platform/time/Scheduler.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
