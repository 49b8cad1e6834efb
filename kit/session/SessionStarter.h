// Brings the session up in its first frame (GameManager.InitializeGame), for the start scene.
#pragma once

#include "platform/core/Component.h"

namespace kestra {

class SessionStarter : public Component {
  public:
    void Start() override;
};

}  // namespace kestra
