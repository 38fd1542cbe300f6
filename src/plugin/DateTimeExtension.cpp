/*
 * Converts between Unix seconds, a stored text form and a count of microseconds that knows no time
 * zone. Now turns the engine's clock into that count, ToText and Parse are the two directions of
 * one 19-character form, and ToLogText adds the fraction to ToText's result. The text overload of
 * FromUnixTime reads the number and leaves the range check to the numeric one. RunReadWriteTest
 * must read the old value before it stores the new one.
 */
#include "plugin/DateTimeExtension.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

namespace Library::Extensions {

using namespace std::chrono;

namespace {
constexpr int64_t kMinSeconds = -62135596800LL;  // 0001-01-01 00:00:00
constexpr int64_t kMaxSeconds = 253402300799LL;  // 9999-12-31 23:59:59

DateTime fromMicros(int64_t us) { return DateTime(microseconds(us)); }

// The digits are tested first because from_chars alone would take a minus sign or stop early at a
// letter. So "-1" and "1x" are both refused, as is a field that runs past the end of the text.
bool readNumber(std::string_view s, size_t at, size_t len, int& out) {
    if (at + len > s.size()) return false;
    for (size_t i = at; i < at + len; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + len, out);
    return ec == std::errc();
}
}  // namespace

const DateTime DateTimeExtension::epoch = fromMicros(0);
const DateTime DateTimeExtension::MinValue = fromMicros(kMinSeconds * 1000000);
const DateTime DateTimeExtension::MaxValue = fromMicros(kMaxSeconds * 1000000 + 999999);

int64_t DateTimeExtension::ToUnixTime(DateTime dateTime) {
    // The cast drops the fraction, so half a second before epoch gives 0, not -1.
    return duration_cast<seconds>(dateTime - epoch).count();
}

DateTime DateTimeExtension::FromUnixTime(int64_t unixTime) {
    // Checked before the addition, since turning seconds into microseconds multiplies by 1000000
    // and a huge input would overflow 64 bits.
    if (unixTime < kMinSeconds || unixTime > kMaxSeconds)
        throw std::out_of_range("Unix time " + std::to_string(unixTime) + " lies outside the range of dates");
    return epoch + seconds(unixTime);
}

DateTime DateTimeExtension::FromUnixTime(const std::string& unixTime, DateTime defaultTime) {
    int64_t value = 0;
    const char* b = unixTime.data();
    const char* e = b + unixTime.size();
    // from_chars accepts a leading minus but no plus, so a plus is stepped over here. A lone "+"
    // then leaves nothing to read and gives defaultTime.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, value);
    // The p != e test refuses trailing characters, such as the "s" in "12s"; a number too large
    // for 64 bits sets ec.
    if (b == e || ec != std::errc() || p != e) return defaultTime;
    try {
        return FromUnixTime(value);
    } catch (const std::exception& ex) {
        engine::Debug::LogException(ex);
        return defaultTime;
    }
}

void DateTimeExtension::RunReadWriteTest() {
    std::string last = engine::PlayerPrefs::GetString("UNIX_TIME", "0");
    engine::Debug::Log("LAST UNIX TIME : " + last);
    // With nothing stored the text is "0", which reads as epoch. Now() stands in only for text
    // that is no number or lies out of range.
    DateTime lastDate = FromUnixTime(last, Now());
    engine::Debug::Log("LAST DATETIME : " + ToText(lastDate));
    int64_t now = ToUnixTime(Now());
    engine::Debug::Log("Current UNIX TIME : " + std::to_string(now));
    engine::PlayerPrefs::SetString("UNIX_TIME", std::to_string(now));
    engine::PlayerPrefs::Save();
}

DateTime DateTimeExtension::Now() {
    double t = engine::Time::LocalUnixTime();
    double us = std::floor(t * 1e6);
    // Written as a negated comparison so that NaN also ends up here. Both limits must be tested
    // before the cast, which is undefined for a double that int64_t cannot hold.
    if (!(us >= double(kMinSeconds) * 1e6)) return MinValue;
    if (!(us <= double(kMaxSeconds) * 1e6)) return MaxValue;
    return fromMicros(static_cast<int64_t>(us));
}

std::string DateTimeExtension::ToText(DateTime dateTime) {
    // Rounding down keeps the time of day positive before 1970: one hour before epoch becomes
    // 1969-12-31 and 23:00:00, not 1970-01-01 and minus one hour.
    auto day = floor<days>(dateTime);
    year_month_day ymd{day};
    hh_mm_ss<seconds> time{floor<seconds>(dateTime - day)};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()), static_cast<long long>(time.seconds().count()));
    return buf;
}

std::string DateTimeExtension::ToLogText(DateTime dateTime) {
    // Measured from the second below, so it stays within 0 to 999999; a quarter second before
    // epoch gives 750000.
    auto us = (dateTime - floor<seconds>(dateTime)).count();
    char buf[16];
    std::snprintf(buf, sizeof buf, ".%06lld", static_cast<long long>(us));
    return ToText(dateTime) + buf;
}

std::optional<DateTime> DateTimeExtension::Parse(std::string_view s) {
    // YYYY-MM-DD HH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!readNumber(s, 0, 4, y) || !readNumber(s, 5, 2, mo) || !readNumber(s, 8, 2, d) || !readNumber(s, 11, 2, h) ||
        !readNumber(s, 14, 2, mi) || !readNumber(s, 17, 2, se))
        return std::nullopt;
    // Month and day are left to ymd.ok(), which knows month lengths and leap years: 2024-02-29
    // passes, 2023-02-29 does not.
    if (y < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return std::nullopt;
    local_days ld{ymd};
    return DateTime(duration_cast<microseconds>(ld.time_since_epoch()) + hours(h) + minutes(mi) + seconds(se));
}

}  // namespace Library::Extensions
