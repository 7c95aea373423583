// A local date and time to the second.
#pragma once

namespace wrax {

struct Moment {
    int year = 2000;
    int month = 1;  // 1 - 12
    int day = 1;    // 1 - 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const Moment&) const = default;
};

// Wraps into 0 .. count-1, so even a moment out of range cannot index past a table.
int Wrap(int value, int count);

// 0 is Sunday.
int DayOfWeek(const Moment& moment);

// Seconds since the start of 1970 on the proleptic Gregorian calendar, the moment taken as UTC:
// tells how far apart two moments are.
long long SecondsOf(const Moment& moment);

}  // namespace wrax
