// A label that counts to each value it is given: writing Value counts from the value last given
// to the new one in steps of about CountFPS x Duration, one step every 1/CountFPS seconds of
// game time, the first step at once. A new write stops the count in progress.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace kestra {

class Text;

class NumberCounter : public Component {
  public:
    Ref<kestra::Text> Text;  // the label on the same object
    int CountFPS = 30;
    float Duration = 1;
    std::string NumberFormat = "N0";

    int Value() const { return _value; }
    void SetValue(int value);
    void UpdateText(int newValue);

    // `value` written in NumberFormat: "N0" groups thousands with commas; any other format
    // writes the plain number.
    std::string Format(int value) const;

    void Awake() override;

  private:
    Routine CountText(int newValue);

    int _value = 0;
    uint64_t counting_ = 0;  // the count in progress
};

}  // namespace kestra
