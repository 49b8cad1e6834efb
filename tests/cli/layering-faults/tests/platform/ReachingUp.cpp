// A platform test reaching into the kit and into the kit tests' fixture (found under tests/);
// its own helpers, found beside it, and the glTF writer are below it.
#include "TestSupport.h"
#include "kit/SessionFixture.h"
#include "kit/session/GameManager.h"
#include "tools/glb/GlbWriter.h"
