#pragma once
// Dates as local date and time without a time zone, and their conversion to and from Unix seconds.
// A local time counts as if it were universal time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Library::Extensions {

// A local date and time, to the microsecond, from 0001-01-01 to 9999-12-31 23:59:59.999999.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

class DateTimeExtension {
public:
    // 1970-01-01 00:00:00.
    static const DateTime epoch;
    static const DateTime MinValue;
    static const DateTime MaxValue;

    // Whole seconds from epoch to dateTime, truncated toward zero.
    static int64_t ToUnixTime(DateTime dateTime);
    // epoch plus unixTime seconds. Throws std::out_of_range outside MinValue … MaxValue.
    static DateTime FromUnixTime(int64_t unixTime);
    // The date of the seconds when the text is a 64-bit decimal integer, else defaultTime. Seconds
    // outside the range of dates are logged as an exception and give defaultTime.
    static DateTime FromUnixTime(const std::string& unixTime, DateTime defaultTime);
    // Reads "UNIX_TIME" (default "0"), logs it and its date, logs the Unix time of now and stores it
    // as "UNIX_TIME", then saves the preferences.
    static void RunReadWriteTest();

    // The local wall clock of the engine.
    static DateTime Now();
    // The date in the text form the game stores: "YYYY-MM-DD HH:MM:SS" (the fraction is dropped).
    static std::string ToText(DateTime dateTime);
    // The date of a text in that form; none when the text is not one (or names no real date).
    static std::optional<DateTime> Parse(std::string_view text);
    // "YYYY-MM-DD HH:MM:SS.ffffff", for the log.
    static std::string ToLogText(DateTime dateTime);
};

}  // namespace Library::Extensions
