// The game reaching into the app; the kit and the engine layer are below it.
#include "app/GameLoop.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
