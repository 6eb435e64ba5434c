#include "helpdb/help_jobs.h"

#include <optional>

#include "help_database/help_dat.h"
#include "help_database/help_sync.h"
#include "help_database/retag.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "platform/system_error.h"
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

std::string help_file(const Runtime& rt, const char* name) {
    return resolve_path(rt.settings.HPATH + name);
}

// After a job that left both files holding the same help. A record that
// cannot be written is removed, so that nothing stale is believed.
void record_in_step(const Runtime& rt, std::optional<std::uint8_t> text_body) {
    const std::string& hpath = rt.settings.HPATH;
    HelpSync sync;
    sync.txt = file_state(help_file(rt, "help.txt"));
    sync.dat = file_state(help_file(rt, "help.dat"));
    sync.text_body = text_body;
    try {
        write_help_sync(hpath, sync);
    } catch (const SystemError&) {
        forget_help_sync(hpath);
    }
}

}  // namespace

CompileOutcome compile_help(Runtime& rt, const HelpJob& job) {
    CompileOutcome out;
    // The text's colour codes keep the body attribute they were written
    // under: the new database is in step with the text that was compiled.
    const std::optional<HelpSync> before = read_help_sync(rt.settings.HPATH);
    out.ran = hold(rt, job, [&] {
        out.refused = MAKEHELP(rt, job.progress, &out.reading, &out.kept);
        if (out.refused.empty()) tell(job.replaced);
    });
    rt.guarded([&] { rt.areas.close_all(); });
    if (out.compiled()) {
        MIXHEAD(rt, "help.dat", true);
        record_in_step(rt, before ? before->text_body : std::nullopt);
    }
    return out;
}

RewriteOutcome rewrite_help(Runtime& rt, const HelpJob& job) {
    RewriteOutcome out;
    DbfFile db;
    const std::optional<HelpSync> before = read_help_sync(rt.settings.HPATH);
    out.ran = hold(rt, job, [&] {
        db = DbfFile::open(resolve_path(rt.settings.HPATH + "help.dat"));
        tell(job.held);
        // Nothing is known from here until both files are in step again.
        forget_help_sync(rt.settings.HPATH);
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
    if (out.ran) {
        record_in_step(rt, rt.display.DEF_ATTR);
    } else if (before) {
        // A failed rewrite changed neither file: the record stands.
        rt.guarded([&] { write_help_sync(rt.settings.HPATH, *before); });
    }
    return out;
}

bool dat_has_unwritten_changes(const Runtime& rt) {
    const std::optional<HelpSync> sync = read_help_sync(rt.settings.HPATH);
    const std::string dat = help_file(rt, "help.dat");
    return sync && FILE(dat) && !holds(dat, sync->dat);
}

bool text_has_uncompiled_changes(const Runtime& rt) {
    const std::optional<HelpSync> sync = read_help_sync(rt.settings.HPATH);
    const std::string txt = help_file(rt, "help.txt");
    return sync && FILE(txt) && !holds(txt, sync->txt);
}

}  // namespace tipsmith
