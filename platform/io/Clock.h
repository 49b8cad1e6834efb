// The local clock: the current local date-time, its text form and back (exact to the second,
// "yyyy-MM-dd HH:mm:ss"), and hours between two times. Tests use a clock they set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestra {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;

    std::string ToText() const;
    static std::optional<DateTime> Parse(const std::string& text);
    // Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone applied).
    int64_t CivilSeconds() const;
    static DateTime FromCivilSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t s) const { return FromCivilSeconds(CivilSeconds() + s); }
};

// Hours from `from` to `to` as a fraction; negative when `to` is earlier.
double HoursBetween(const DateTime& from, const DateTime& to);

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

class SystemClock : public Clock {
  public:
    DateTime Now() const override;
};

class TestClock : public Clock {
  public:
    explicit TestClock(DateTime now = {2026, 1, 1, 12, 0, 0}) : now_(now) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime t) { now_ = t; }
    void AdvanceSeconds(int64_t s) { now_ = now_.AddSeconds(s); }
    void AdvanceHours(double h) { AdvanceSeconds(static_cast<int64_t>(h * 3600.0)); }

  private:
    DateTime now_;
};

}  // namespace kestra
