// The kit tests' fixture: the kit and the platform tests' helpers.
#pragma once
#include "kit/session/GameManager.h"
#include "platform/TestSupport.h"
