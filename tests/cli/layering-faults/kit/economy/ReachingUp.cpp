// The kit reaching into the game and the app; the engine layer and the session below are its own.
#include "app/GameLoop.h"
#include "game/combat/Bullet.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
