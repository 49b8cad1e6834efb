// A benchmark reaching into the tests' fixtures. A path that starts with platform/ outside
// tests/ is the engine layer's, even where tests/platform/ holds a file of that name.
#include "BenchCheck.h"
#include "platform/TestSupport.h"
#include "tests/platform/TestSupport.h"
