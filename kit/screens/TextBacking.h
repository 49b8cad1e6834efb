// The backing image behind a label over the world: drawn only while the label has something to
// say, so an empty instruction leaves no dark bar on the screen. Sits on the backing's object,
// next to its Image.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace kestra {

class Text;

class TextBacking : public Component {
  public:
    Ref<Text> label;

    void Update() override;
};

}  // namespace kestra
