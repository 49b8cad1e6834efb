// A game test reaching into the app; the kit tests' fixture is below it.
#include "kit/SessionFixture.h"
#include "game/combat/Bullet.h"
#include "app/GameLoop.h"
