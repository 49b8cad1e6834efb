// A platform test that takes the kit's fixture: the shared fixtures keep their layers too.
#include "support/SessionFixture.h"
