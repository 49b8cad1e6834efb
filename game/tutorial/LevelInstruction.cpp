#include "game/tutorial/LevelInstruction.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void LevelInstruction::ShowObjective(const std::string& objective) {
    objectiveText = gameObject()->GetComponent<Text>();
    if (!objectiveText.Get()) {
        Log::Error("LevelInstruction on " + gameObject()->Path() + " has no Text to show the objective in");
        return;
    }
    if (typing_) StopCoroutine(typing_);
    typing_ = StartCoroutine(Type(objective));
}

Routine LevelInstruction::Type(std::string objective) {
    if (Text* label = objectiveText.Get()) label->SetText("");
    // Whole characters, so that the label never holds half of one.
    for (size_t i = 0; i < objective.size();) {
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(objective[i])), objective.size() - i);
        Text* label = objectiveText.Get();
        if (!label) co_return;
        label->SetText(label->text + objective.substr(i, n));
        i += n;
        co_await Seconds(delay);
    }
    typing_ = 0;
    if (GameObject* ok = okBtn.Get()) ok->SetActive(true);
}

}  // namespace kestra
