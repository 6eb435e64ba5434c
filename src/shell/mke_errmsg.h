#pragma once
// The error report that the handlers append to error.log.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tipsmith {

class WorkAreas;

// What a handler received: the procedure and line where the failure
// happened, its description, the failed operation, and the further details
// (only those the handler takes: none, or _1, or _1 to _3).
struct ErrorDetails {
    std::string NAME = "<startup>";
    int LINE = 0;
    std::string INFO;
    std::string MODEL;
    std::vector<std::string> details;
};

// The state of the machine the report shows.
struct SystemFacts {
    std::tm now{};
    unsigned long long disk_free = 0;  // bytes free where the program runs
    unsigned long long memory_free_kb = 0;
    int os_error = 0;  // errno of the failure
};

// The facts now: local time, the free space of the current directory's file
// system, the memory available, and `os_error`.
SystemFacts gather_system_facts(int os_error);

// The time of day in the report's 12-hour form: "00:15:00 am", "12:30:00 pm",
// " 1:05:09 pm".
std::string report_time(const std::tm& t);
// A count grouped by commas: 1234567 gives "1,234,567".
std::string with_commas(unsigned long long n);

// The first word of a report's title line.
constexpr std::string_view kRunTimeName = "Tipsmith";

// The first line of a report: the run-time name, `M_TITLE`, the date
// (MM/DD/YY) and report_time, ended by CR LF.
std::string report_title(std::string_view M_TITLE, const std::tm& t);

// A log entry of lines to check that ended nothing (the compile's
// warnings): report_title, a rule, each line, a rule; CR LF after each.
std::string notes_report(std::string_view M_TITLE, const std::tm& t,
                         const std::vector<std::string>& lines);

// The report, every line ended by CR LF: title line, rule, procedure and line,
// info, disk space, memory, error code, the tables in use (the current area
// marked "* "), rule.
std::string MKE_ERRMSG(std::string_view M_TITLE, const ErrorDetails& error,
                       const SystemFacts& facts, const WorkAreas& areas);

}  // namespace tipsmith
