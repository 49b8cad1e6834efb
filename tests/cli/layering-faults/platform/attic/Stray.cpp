// A folder the table does not rank.
#include "platform/core/Log.h"
