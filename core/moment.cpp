/*
 * Turns a Moment into a day of the week and into a count of seconds, by arithmetic alone, with no
 * time zone.
 */
#include "moment.h"

namespace wrax {

// Keeps the sign out of the remainder, so Wrap(-1, 12) is 11; count must not be 0.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

int DayOfWeek(const Moment& moment) {
    // Sakamoto's method on the proleptic Gregorian calendar.
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int year = moment.year - (moment.month < 3 ? 1 : 0);
    int days = year + year / 4 - year / 100 + year / 400 + offsets[Wrap(moment.month - 1, 12)] +
               moment.day;
    return Wrap(days, 7);
}

long long SecondsOf(const Moment& moment) {
    // Howard Hinnant's days_from_civil.
    long long year = moment.year - (moment.month <= 2 ? 1 : 0);
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    long long dayOfYear =
        (153 * (moment.month + (moment.month > 2 ? -3 : 9)) + 2) / 5 + moment.day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the steps give era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080, so
    // days comes out 0.
    long long days = era * 146097 + dayOfEra - 719468;
    return ((days * 24 + moment.hour) * 60 + moment.minute) * 60 + moment.second;
}

}  // namespace wrax
