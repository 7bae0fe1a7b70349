#include "player/avm1/DateMath.h"

#include <cmath>
#include <cstdint>

namespace quorlin::avm1 {

namespace {

// Whole numbers that an int64_t holds exactly: their remainders need no fmod, which is slow,
// and a getter of a Date takes several.
bool IsExactWhole(double d) { return std::fabs(d) < 9007199254740992.0 && d == std::trunc(d); }

double PositiveMod(double a, double b) {
    // Only above 0: fmod keeps the sign of a zero result, which the integers lose.
    if (a > 0 && b > 0 && IsExactWhole(a) && IsExactWhole(b))
        return static_cast<double>(static_cast<int64_t>(a) % static_cast<int64_t>(b));
    double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

double DaysInYear(double y) {
    if (IsExactWhole(y)) {
        const int64_t year = static_cast<int64_t>(y);
        return year % 4 != 0 || (year % 100 == 0 && year % 400 != 0) ? 365 : 366;
    }
    if (std::fmod(y, 4) != 0)
        return 365;
    if (std::fmod(y, 100) != 0)
        return 366;
    if (std::fmod(y, 400) != 0)
        return 365;
    return 366;
}

double DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double TimeFromYear(double y) { return kMsPerDay * DayFromYear(y); }

bool InLeapYear(double t) { return DaysInYear(YearFromTime(t)) == 366; }

double DayWithinYear(double t) { return Day(t) - DayFromYear(YearFromTime(t)); }

// First day of each month in a common year, and one past December.
const int MonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

double MonthStartDay(int month, bool leap) { return MonthStart[month] + (leap && month >= 2 ? 1 : 0); }

}  // namespace

double Day(double t) { return std::floor(t / kMsPerDay); }
double TimeWithinDay(double t) { return PositiveMod(t, kMsPerDay); }

double YearFromTime(double t) {
    if (!std::isfinite(t))
        return NAN;
    // A script asks about the same moment over and over (every getter of a date, every
    // frame of a clock): the year last found is kept with the times it spans.
    thread_local double lastYear = 0, lastFrom = 0, lastTo = 0;
    if (t >= lastFrom && t < lastTo)
        return lastYear;
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (TimeFromYear(y) > t)
        --y;
    while (TimeFromYear(y + 1) <= t)
        ++y;
    lastYear = y;
    lastFrom = TimeFromYear(y);
    lastTo = TimeFromYear(y + 1);
    return y;
}

double MonthFromTime(double t) {
    if (!std::isfinite(t))
        return NAN;
    double day = DayWithinYear(t);
    bool leap = InLeapYear(t);
    int month = 0;
    while (month < 11 && day >= MonthStartDay(month + 1, leap))
        ++month;
    return month;
}

double DateFromTime(double t) {
    if (!std::isfinite(t))
        return NAN;
    int month = static_cast<int>(MonthFromTime(t));
    return DayWithinYear(t) - MonthStartDay(month, InLeapYear(t)) + 1;
}

double WeekDay(double t) { return std::isfinite(t) ? PositiveMod(Day(t) + 4, 7) : NAN; }
double HourFromTime(double t) { return std::isfinite(t) ? PositiveMod(std::floor(t / 3600000.0), 24) : NAN; }
double MinFromTime(double t) { return std::isfinite(t) ? PositiveMod(std::floor(t / 60000.0), 60) : NAN; }
double SecFromTime(double t) { return std::isfinite(t) ? PositiveMod(std::floor(t / 1000.0), 60) : NAN; }
double MsFromTime(double t) { return std::isfinite(t) ? PositiveMod(t, 1000) : NAN; }

double MakeTime(double hour, double min, double sec, double ms) {
    if (!std::isfinite(hour) || !std::isfinite(min) || !std::isfinite(sec) || !std::isfinite(ms))
        return NAN;
    return std::trunc(hour) * 3600000.0 + std::trunc(min) * 60000.0 + std::trunc(sec) * 1000.0 + std::trunc(ms);
}

double MakeDay(double year, double month, double date) {
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return NAN;
    year = std::trunc(year);
    month = std::trunc(month);
    date = std::trunc(date);
    double y = year + std::floor(month / 12);
    if (std::fabs(y) > 400000)
        return NAN;
    int m = static_cast<int>(PositiveMod(month, 12));
    double day = DayFromYear(y) + MonthStartDay(m, DaysInYear(y) == 366);
    return day + date - 1;
}

double MakeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time))
        return NAN;
    return day * kMsPerDay + time;
}

double TimeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15)
        return NAN;
    return std::trunc(t) + 0.0;
}

}  // namespace quorlin::avm1
