/*
 * Animates a number in a label with one coroutine per count. SetValue starts CountText through
 * UpdateText, which first stops an older count; CountText then writes each intermediate value
 * through Format. A count starts from the last value set, not from what the label shows.
 */
#include "game/tutorial/NumberCounter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace kestra {

void NumberCounter::Awake() {
    Text = gameObject()->GetComponent<kestra::Text>();
    if (!Text) Log::Error("NumberCounter on '" + gameObject()->Path() + "' needs a Text on the same object");
}

void NumberCounter::SetValue(int value) {
    // Must come before the store: CountText reads _value as its start, and would otherwise find
    // nothing to count.
    UpdateText(value);
    _value = value;
}

void NumberCounter::UpdateText(int newValue) {
    if (counting_) StopCoroutine(counting_);
    counting_ = StartCoroutine(CountText(newValue));
}

std::string NumberCounter::Format(int value) const {
    // Widened first, since the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    // Works from the right: 1234567 becomes 1234,567, then 1,234,567.
    if (NumberFormat == "N0")
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

Routine NumberCounter::CountText(int newValue) {
    const int fps = std::max(1, CountFPS);
    const double wait = 1.0 / fps;
    int previous = _value;
    const double exact = static_cast<double>(newValue - previous) / (fps * static_cast<double>(Duration));
    // Rounded away from zero so that a small change still moves: 0 to 10 over 30 steps gives 0.33,
    // so 1.
    const int step = static_cast<int>(newValue - previous >= 0 ? std::ceil(exact) : std::floor(exact));
    if (previous < newValue) {
        while (previous < newValue) {
            previous = std::min(previous + step, newValue);
            if (kestra::Text* label = Text.Get()) label->SetText(Format(previous));
            co_await Seconds(wait);
        }
    } else if (previous > newValue) {
        while (previous > newValue) {
            previous = std::max(previous + step, newValue);
            if (kestra::Text* label = Text.Get()) label->SetText(Format(previous));
            co_await Seconds(wait);
        }
    }
}

}  // namespace kestra
