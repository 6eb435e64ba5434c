/*
 * Opens the manual's destination and prints the manual into it. open_destination sends the printer
 * kind to the spooler; any other kind is first checked with find_print_target, and a refusal is
 * thrown before a sink exists. PrintJob attaches that sink to the console's printer for one scope.
 * print_manual selects or opens the HELP table, prints inside a second rt.guarded step, then
 * closes HELP and reselects the work area of entry.
 */
#include "manual/print_job.h"

#include "manual/manual_pages.h"
#include "manual/print_target.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {

namespace {

// An empty spooler pointer is reported as a printer that is not ready, not as an open error.
std::unique_ptr<PrinterSink> open_destination(const PrintDestination& d, const std::string& HPATH) {
    if (d.kind == PrintDestination::Kind::kPrinter) {
        std::unique_ptr<PrinterSink> spooler = open_spooler();
        if (!spooler)
            throw SystemError(ErrorClass::Print, "printer not ready (lp could not be run)");
        return spooler;
    }
    const PrintTargetCheck check = find_print_target(destination_name(d), HPATH);
    if (!check.refused.empty()) throw SystemError(ErrorClass::Print, check.refused);
    return open_print_target(check.target);
}

// The job's sink on the printer stream for the length of a scope; a job not
// finished by then is abandoned (a print file is not put in place).
class PrintJob {
  public:
    PrintJob(Console& con, std::unique_ptr<PrinterSink> sink) : con_(con) {
        con_.printer().attach(std::move(sink));
    }
    // Runs on every exit from the job's scope, including a throw while pages are printed, so a job
    // that never reached finish() is abandoned.
    ~PrintJob() { con_.printer().abandon(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Closes the job; a job that failed at its end is a printer error.
    void finish() {
        if (!con_.printer().detach())
            throw SystemError(ErrorClass::Print, con_.printer().failure());
    }

  private:
    Console& con_;
};

}  // namespace

std::string destination_name(const PrintDestination& d) {
    // "-" is the name find_print_target takes as standard output, so both kinds go through the
    // same target check.
    return d.kind == PrintDestination::Kind::kStdout ? "-" : d.path;
}

std::string refuse_destination(const PrintDestination& d, const std::string& HPATH) {
    // The printer is never refused here; "" means the destination may be used.
    if (d.kind == PrintDestination::Kind::kPrinter) return "";
    return find_print_target(destination_name(d), HPATH).refused;
}

bool print_manual(Runtime& rt, const CoverDetails& cover, const PrintDestination& destination) {
    ProcScope proc(rt, "PRINTHELP");
    WorkAreas& areas = rt.areas;
    // Kept so the work area of entry is selected again at the end, whether or not printing
    // succeeded.
    const int KP_SELECT = areas.SELECT();
    CoverDetails details = cover;
    trim_cover(details);

    bool printed = rt.guarded([&] {
        if (!areas.select("HELP")) {
            areas.select_free();
            areas.USE(rt.settings.HPATH + "help.dat", "HELP", OpenMode::ReadOnly);
        }
    });
    if (printed) {
        // Opening the destination inside the guarded step means a retry opens it afresh. The inner
        // block ends the printer routing before finish(), so a failing close is reported with
        // output back on the screen.
        printed = rt.guarded([&] {
            PrintJob job(rt.con, open_destination(destination, rt.settings.HPATH));
            {
                DeviceScope printing(rt.con, Device::kPrinter);
                ManualPages(rt.con, details).print(areas.current(), rt.display.HEAD_TAG);
            }
            job.finish();
        });
    }
    // HELP is closed even when it was already open on entry.
    if (areas.select("HELP")) areas.close();
    areas.select(KP_SELECT);
    return printed;
}

}  // namespace tipsmith
