// The engine layer reaching into every layer above it; the core below is its own.
#include "app/GameLoop.h"
#include "game/combat/Bullet.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
