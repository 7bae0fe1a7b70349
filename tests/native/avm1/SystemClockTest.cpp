// The system clock's zone offsets: kept between questions for speed, yet right on both
// sides of a daylight-saving change and after the machine's zone changes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "player/avm1/Clock.h"
#include "player/avm1/DateMath.h"

using namespace quorlin::avm1;

namespace {

constexpr double kHourMs = 3600000;

// The process's zone for one test, put back afterwards.
class TZoneScope {
public:
    explicit TZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) FOld = old, FHadOld = true;
        Set(zone);
    }
    ~TZoneScope() { FHadOld ? Set(FOld.c_str()) : (unsetenv("TZ"), tzset()); }
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::string FOld;
    bool FHadOld = false;
};

}  // namespace

TEST(SystemClock, ZoneOffsetsAreRightAcrossADaylightSavingChangeAndAfterTheZoneChanges) {
    TZoneScope berlin("Europe/Berlin");
    TSystemClock clock;
    // 2026-03-29 01:00 UTC: Berlin moves from one hour ahead of UTC to two.
    const double change = MakeDate(MakeDay(2026, 2, 29), MakeTime(1, 0, 0, 0));
    EXPECT_EQ(clock.LocalOffsetMs(change - 1), 1 * kHourMs);
    EXPECT_EQ(clock.LocalOffsetMs(change), 2 * kHourMs);
    EXPECT_EQ(clock.LocalOffsetMs(change - 1), 1 * kHourMs) << "asked again at once";
    EXPECT_EQ(clock.LocalOffsetMs(change + 14 * 60000), 2 * kHourMs);

    // The machine's zone changes while the movie plays: it shows within a second.
    TZoneScope::Set("America/New_York");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(clock.LocalOffsetMs(change), -4 * kHourMs);
}
