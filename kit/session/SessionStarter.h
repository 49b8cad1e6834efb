// A scene's marker that it needs the session up. The kit's start-up brings the session up before
// the first scene, so the marker does nothing; scenes that carry it still load.
#pragma once

#include "platform/core/Component.h"

namespace kestra {

class SessionStarter : public Component {};

}  // namespace kestra
