/*
 * Builds the text that goes into error.log. gather_system_facts records the local time, free disk
 * space, free memory and the errno. The formatting helpers turn these into the title line and the
 * fields of the report. Every line ends in CR LF, and each report is framed by rules of 73
 * half-block characters. MKE_ERRMSG also lists every open table with its record position.
 */
#include "shell/mke_errmsg.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/tables/work_areas.h"

namespace tipsmith {

namespace {

constexpr char kUpperHalf = static_cast<char>(223);
constexpr char kLowerHalf = static_cast<char>(220);
constexpr const char* kEnd = "\r\n";

// The value is reduced modulo 100 and zero-padded: 7 gives "07", 2024 gives "24".
std::string two_digits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

}  // namespace

SystemFacts gather_system_facts(int os_error) {
    SystemFacts f;
    std::time_t now = std::time(nullptr);
    ::localtime_r(&now, &f.now);
    // The struct is zero-initialised and written only on success, so a failed statvfs leaves
    // disk_free at 0.
    struct statvfs vfs {};
    if (::statvfs(".", &vfs) == 0)
        f.disk_free = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    long pages = ::sysconf(_SC_AVPHYS_PAGES);
    long page_size = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when a value is unavailable; the check then leaves memory_free_kb at 0.
    if (pages > 0 && page_size > 0)
        f.memory_free_kb = static_cast<unsigned long long>(pages) *
                           static_cast<unsigned long long>(page_size) / 1024;
    f.os_error = os_error;
    return f;
}

std::string report_time(const std::tm& t) {
    std::string rest = ":" + two_digits(t.tm_min) + ":" + two_digits(t.tm_sec);
    // Hours 0 to 11 are zero-padded, so midnight shows as "00". Hours 13 and later lose 12 and are
    // padded with a space: 13 gives " 1".
    if (t.tm_hour < 12) return two_digits(t.tm_hour) + rest + " am";
    if (t.tm_hour == 12) return "12" + rest + " pm";
    int hour = (t.tm_hour - 12) % 100;
    return (hour < 10 ? " " : "") + std::to_string(hour) + rest + " pm";
}

std::string with_commas(unsigned long long n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For 1234567
        // (7 digits) that happens at i=1 and i=4, giving "1,234,567". 0 gives "0".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string report_title(std::string_view M_TITLE, const std::tm& t) {
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the %100.
    const std::string date =
        two_digits(t.tm_mon + 1) + "/" + two_digits(t.tm_mday) + "/" + two_digits(t.tm_year % 100);
    return std::string(kRunTimeName) + " " + std::string(M_TITLE) + "  " + date + "  " +
           report_time(t) + kEnd;
}

std::string notes_report(std::string_view M_TITLE, const std::tm& t,
                         const std::vector<std::string>& lines) {
    std::string out = report_title(M_TITLE, t);
    out += std::string(73, kUpperHalf) + kEnd;
    for (const std::string& line : lines) out += line + kEnd;
    out += std::string(73, kUpperHalf) + kEnd;
    return out;
}

std::string MKE_ERRMSG(std::string_view M_TITLE, const ErrorDetails& error,
                       const SystemFacts& facts, const WorkAreas& areas) {
    std::string out = report_title(M_TITLE, facts.now);
    out += std::string(73, kUpperHalf) + kEnd;
    out += "Procedure : " + error.NAME + "   Line : " + std::to_string(error.LINE) + kEnd;
    out += "Info : " + error.INFO;
    // The details go on the Info line itself, each preceded by a space.
    for (const std::string& d : error.details) out += " " + d;
    out += kEnd;
    out += "Diskspace Available = " + with_commas(facts.disk_free) + " Bytes." + kEnd;
    out += "Memory Available = " + std::to_string(facts.memory_free_kb) + " KiloBytes." + kEnd;
    out += "Dos Error Level = " + std::to_string(facts.os_error);
    // The system's text for the errno is added only when there is an error to describe.
    if (facts.os_error != 0) out += " (" + std::string(std::strerror(facts.os_error)) + ")";
    out += kEnd;
    out += std::string(10, kLowerHalf) + " FILES IN USE " + std::string(49, kLowerHalf) + kEnd;
    // Areas are numbered from 1 and empty ones are skipped. Numbers below 10 get a leading space
    // so they align, and "* " marks the selected area.
    for (int a = 1; a <= WorkAreas::kAreas; ++a) {
        const Table* table = areas.table(a);
        if (table == nullptr) continue;
        std::string number = (a < 10 ? " " : "") + std::to_string(a);
        out += (a == areas.SELECT() ? "* " : "  ") + number + " = " + table->alias() +
               " at record " + std::to_string(table->RECNO()) + " of " +
               std::to_string(table->LASTREC()) + "       No index in use" + kEnd;
    }
    out += std::string(73, kUpperHalf) + kEnd;
    return out;
}

}  // namespace tipsmith
