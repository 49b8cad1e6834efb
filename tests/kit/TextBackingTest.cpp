/*
 * Checks that a bar's image is switched on and off with the text of its label, through an empty, a
 * filled and again an emptied label.
 */
#include "kit/screens/TextBacking.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

using TextBackingTest = SessionFixture;

// The dark bar behind the instruction shows only while the instruction has words.
TEST_F(TextBackingTest, TheBackingShowsOnlyWhileItsLabelHasText) {
    GameObject* bar = engine_->world().CreateObject("Bar");
    Image* image = bar->AddComponent<Image>();
    // The label is a child of the bar, so hiding the whole bar object would hide the label too;
    // the image's own switch is what is checked.
    GameObject* labelObject = engine_->world().CreateObject("Label", &bar->transform());
    Text* label = labelObject->AddComponent<Text>();
    bar->AddComponent<TextBacking>()->label = label;
    Steps(1);
    EXPECT_FALSE(image->enabled()) << "empty";
    label->SetText("Ride through the checkpoint gate");
    Steps(1);
    EXPECT_TRUE(image->enabled());
    label->SetText("");
    Steps(1);
    EXPECT_FALSE(image->enabled());
}

}  // namespace
}  // namespace kestra::test
