#include "helpdb/help_jobs.h"

#include "help_database/help_dat.h"
#include "help_database/retag.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/help_file_wait.h"

namespace tipsmith {

namespace {

// Runs the step that takes HELP.DAT as the job's caller wants it waited for.
bool hold(Runtime& rt, const HelpJob& job, const std::function<void()>& step) {
    if (job.wait_for_holder) return with_help_file(rt, step);
    return rt.guarded(step);
}

void tell(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

CompileOutcome compile_help(Runtime& rt, const HelpJob& job) {
    CompileOutcome out;
    out.ran = hold(rt, job, [&] {
        out.refused = MAKEHELP(rt, job.progress, &out.reading);
        if (out.refused.empty()) tell(job.replaced);
    });
    rt.guarded([&] { rt.areas.close_all(); });
    if (out.compiled()) MIXHEAD(rt, "help.dat", true);
    return out;
}

RewriteOutcome rewrite_help(Runtime& rt, const HelpJob& job) {
    RewriteOutcome out;
    DbfFile db;
    out.ran = hold(rt, job, [&] {
        db = DbfFile::open(resolve_path(rt.settings.HPATH + "help.dat"));
        tell(job.held);
        // A database the text cannot be written from fails before the
        // re-tagging pass changes it.
        check_help_fields(db);
        retag_table(rt, db, false);
        out.result = write_help_text(rt, db, job.progress);
        tell(job.replaced);
    });
    rt.guarded([&] {
        if (db.is_open()) db.close();
    });
    return out;
}

}  // namespace tipsmith
