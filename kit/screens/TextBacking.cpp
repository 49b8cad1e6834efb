/*
 * Compares the label's text with the image's state every frame and switches the image only on a
 * change; a missing label counts as empty.
 */
#include "kit/screens/TextBacking.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kestra {

void TextBacking::Update() {
    Image* backing = gameObject()->GetComponent<Image>();
    if (!backing) return;
    const Text* text = label.Get();
    const bool show = text && !text->text.empty();
    if (backing->enabled() != show) backing->SetEnabled(show);
}

}  // namespace kestra
