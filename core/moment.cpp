#include "moment.h"

namespace wrax {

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

}  // namespace wrax
