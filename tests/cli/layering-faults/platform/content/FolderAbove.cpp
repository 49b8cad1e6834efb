// Content reaching up to the renderer and sideways to its neighbour motion; time is below it.
#include "platform/motion/PathSpline.h"
#include "platform/render/Camera.h"
#include "platform/time/Scheduler.h"
