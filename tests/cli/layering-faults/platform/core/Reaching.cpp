// The core reaching up into a system above it.
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
