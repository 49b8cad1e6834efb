// The kit reaching into the game and the app; the engine layer and the session below are its own.
#include "platform/core/Log.h"
#include "kit/session/GameManager.h"
#include "game/combat/Bullet.h"
#include "app/GameLoop.h"
