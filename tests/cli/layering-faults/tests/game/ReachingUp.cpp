// A game test reaching into the app; the kit tests' fixture is below it.
#include "app/GameLoop.h"
#include "game/combat/Bullet.h"
#include "kit/SessionFixture.h"
