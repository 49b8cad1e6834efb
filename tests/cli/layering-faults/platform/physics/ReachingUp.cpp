// The engine layer reaching into every layer above it; the core below is its own.
#include "platform/core/Log.h"
#include "kit/session/GameManager.h"
#include "game/combat/Bullet.h"
#include "app/GameLoop.h"
