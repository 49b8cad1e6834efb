// A folder of tests the layer table has no row for.
#include "platform/core/Log.h"
