#include "app/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/print_options.h"
#include "helpdb/help_jobs.h"
#include "helpdb/help_text_charset.h"
#include "manual/cover_details.h"
#include "manual/print_job.h"
#include "manual/print_target.h"
#include "palette/palette.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/system_error.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/generations.h"
#include "platform/tables/work_areas.h"
#include "runtime/command_line.h"
#include "runtime/runtime.h"

namespace tipsmith {

namespace {

constexpr long kProgressStep = 256;

// One failure said once: the file as the user named it (in place of the
// bare name the message may carry), then why, in words.
std::string error_text(const SystemError& e) {
    std::string text = e.info;
    if (!e.d1.empty()) {
        const std::size_t slash = e.d1.find_last_of('/');
        const std::string base = slash == std::string::npos ? e.d1 : e.d1.substr(slash + 1);
        const std::size_t at = text.find(base);
        if (e.d1 != base && at != std::string::npos && text.find(e.d1) == std::string::npos)
            text.replace(at, base.size(), e.d1);
        else if (text.find(e.d1) == std::string::npos)
            text += ": " + e.d1;
    }
    if (!e.d2.empty()) text += " " + e.d2;
    std::string why;
    if (e.neterr && (e.os_error == EWOULDBLOCK || e.os_error == 0))
        why = "in use by another process";
    else if (e.os_error != 0)
        why = std::strerror(e.os_error);
    if (!why.empty() && text.find(why) == std::string::npos) text += " (" + why + ")";
    return text;
}

// Every failure is reported and given back: nothing is retried without a
// user to ask.
class BatchErrors : public ErrorRouter {
  public:
    explicit BatchErrors(std::ostream& err) : err_(err) {}
    bool handle(const SystemError& e) override {
        if (!quiet) {
            err_ << "tipsmith: " << (warn_only ? "warning: " : "") << error_text(e) << "\n";
            failed = failed || !warn_only;
        }
        return false;
    }
    bool failed = false;
    bool warn_only = false;  // after the run's change: said, but the run has succeeded
    // Failures that neither count nor are said: what the step after them
    // meets again and reports.
    bool quiet = false;

  private:
    std::ostream& err_;
};

// A run without a screen: the console draws into its model only, and a wait
// for a key that no one can press ends the run instead of blocking.
class BatchRun {
  public:
    BatchRun(const std::vector<std::string>& args, std::ostream& err, bool terminal)
        : con_(backend_), rt(con_, areas_), err(err), terminal_(terminal), errors_(err) {
        CommandLine line = CommandLine::from_words(args);
        read_options(line, rt.settings);
        areas_.set_deleted_hidden(true);
        rt.errors = &errors_;
    }

    // Runs `body` and turns what escapes it into an exit status.
    int run(const std::function<int()>& body) {
        int status = 1;
        tables::take_owner_notices();
        try {
            status = body();
        } catch (const SystemError& e) {
            errors_.handle(e);
        } catch (const NeedsTerminal&) {
            err << "tipsmith: stopped at a question that needs the screen\n";
        } catch (const ProgramExit& e) {
            status = e.status != 0 ? e.status : 1;
        }
        try {
            areas_.close_all();
        } catch (const SystemError& e) {
            errors_.handle(e);
        }
        // The files are replaced all the same; the user is told what of
        // their owners could not be kept.
        for (const std::string& notice : tables::take_owner_notices())
            err << "tipsmith: warning: " << notice << "\n";
        return errors_.failed ? 1 : status;
    }

    std::string file(const char* name) const {
        return resolve_path(rt.settings.HPATH + std::string(name));
    }

    Progress progress(const char* what) {
        if (!terminal_) return {};
        return [this, what, last = 0L](long done, long total) mutable {
            // The start (0) and a repeated count (the writer's last) add nothing.
            const bool repeated = done == last;
            last = done;
            if (done == 0 || repeated) return;
            if (done % kProgressStep != 0 && done != total) return;
            err << "\r" << what << " " << done << " of " << total << (done == total ? "\n" : "")
                << std::flush;
        };
    }

    bool failed() const { return errors_.failed; }

    // Removes what killed runs left of the files the verbs write.
    void remove_stale_temporaries() {
        for (const char* name : {"HELP.DAT", "HELP.TXT", "help.bak", "palette.hlp"})
            tables::remove_stale_beside(file(name));
    }

    // Called once the run's change is in place: a failure from here on is
    // reported as a warning and does not make the run fail (a retry would
    // redo a change that was made).
    void changed() { errors_.warn_only = true; }

  private:
    HeadlessBackend backend_;
    Console con_;
    WorkAreas areas_;

  public:
    Runtime rt;
    std::ostream& err;

  private:
    bool terminal_;
    BatchErrors errors_;
};

// Takes the word --force out of `args`; true when it was there.
bool take_force(std::vector<std::string>& args) {
    const auto before = args.size();
    std::erase(args, std::string(kForce));
    return args.size() != before;
}

}  // namespace

int batch_compile(const std::vector<std::string>& given, std::ostream& err, bool terminal) {
    std::vector<std::string> args = given;
    const bool force = take_force(args);
    BatchRun b(args, err, terminal);
    return b.run([&] {
        Runtime& rt = b.rt;
        b.remove_stale_temporaries();
        // Nothing is written (not even palette.hlp) when there is nothing to compile.
        if (is_directory(rt.settings.HPATH + "help.txt")) {
            err << "tipsmith: " << b.file("HELP.TXT") << " is a directory, not a help text file\n";
            return 1;
        }
        if (!FILE(rt.settings.HPATH + "help.txt")) {
            err << "tipsmith: No help text file found: " << b.file("HELP.TXT") << "\n";
            return 1;
        }
        if (!force && dat_has_unwritten_changes(rt)) {
            err << "tipsmith: " << kUnwrittenChanges << " (" << b.file("HELP.DAT")
                << "): compiling would lose them; nothing was changed\n"
                << "tipsmith: run \"tipsmith rewrite\" first to keep them, or \"tipsmith compile "
                << kForce << "\" to compile all the same\n";
            return 1;
        }
        // The old HELP.DAT is replaced whole, so it is not re-tagged first;
        // the new one is built guarded and re-tagged.
        read_palette(rt, false);
        HelpJob job;
        job.progress = b.progress("Creating HELP.DAT record");
        job.replaced = [&] { b.changed(); };
        const CompileOutcome made = compile_help(rt, job);
        if (!made.ran) return 1;
        if (!made.refused.empty()) {
            err << "tipsmith: " << made.refused << "; " << b.file("HELP.DAT") << " not changed\n";
            return 1;
        }
        if (!made.kept.empty()) err << "tipsmith: " << tables::kept_note(made.kept) << "\n";
        const TextReading& reading = made.reading;
        if (reading.utf8) err << "tipsmith: " << b.file("HELP.TXT") << " read as UTF-8\n";
        // Names and keys quoted from the text are code page 437: shown as
        // their glyphs. A long text can have thousands of warnings, and
        // standard error takes each output at once: they go in one write.
        std::string warnings;
        for (const ReadNotice& n : reading.notices) {
            warnings += "tipsmith: warning: ";
            cp437_to_utf8(describe(n), warnings);
            warnings += '\n';
        }
        err << warnings;
        if (reading.no_topic)
            err << "tipsmith: warning: no topic heading (a line beginning \"#$$\") found in "
                << b.file("HELP.TXT") << "\n";
        if (!read_palette(rt, true))
            err << "tipsmith: warning: HELP.DAT compiled, but " << b.file("palette.hlp")
                << " could not be written\n";
        return 0;
    });
}

int batch_rewrite(const std::vector<std::string>& given, std::ostream& err, bool terminal,
                  bool utf8_locale) {
    std::vector<std::string> args = given;
    const bool force = take_force(args);
    BatchRun b(args, err, terminal);
    b.rt.settings.utf8_locale = utf8_locale;
    return b.run([&] {
        Runtime& rt = b.rt;
        b.remove_stale_temporaries();
        if (!FILE(rt.settings.HPATH + "help.dat")) {
            err << "tipsmith: File HELP.DAT not found: " << b.file("HELP.DAT")
                << " (compile it first)\n";
            return 1;
        }
        if (!force && text_has_uncompiled_changes(rt)) {
            err << "tipsmith: " << kUncompiledChanges << " (" << b.file("HELP.TXT")
                << "): rewriting would lose the changes; nothing was changed\n"
                << "tipsmith: run \"tipsmith compile\" first to keep them, or \"tipsmith rewrite "
                << kForce << "\" to rewrite all the same\n";
            return 1;
        }
        // HELP.DAT is held for the whole job: one that another process
        // holds ends the run before anything is changed (the palette too),
        // and no other run can change it, HELP.TXT or help.bak meanwhile.
        HelpJob job;
        job.progress = b.progress("Writing HELP.TXT record");
        job.held = [&] { read_palette(rt, false); };
        job.replaced = [&] { b.changed(); };
        const RewriteOutcome rewritten = rewrite_help(rt, job);
        if (!rewritten.ran) return 1;
        const RewriteResult& result = rewritten.result;
        std::string warnings;  // in one write, as the compile's
        for (const LineNotice& n : result.notices)
            warnings += "tipsmith: warning: " + describe(n) + "\n";
        err << warnings;
        if (result.left_out > 0)
            err << "tipsmith: " << result.left_out << (result.left_out == 1 ? " line" : " lines")
                << " before the first topic heading left out of " << b.file("HELP.TXT")
                << " (kept in help.bak)\n";
        if (result.utf8) err << "tipsmith: " << b.file("HELP.TXT") << " written as UTF-8\n";
        if (!result.kept.empty()) err << "tipsmith: " << tables::kept_note(result.kept) << "\n";
        return 0;
    });
}

int batch_print(const std::vector<std::string>& args, std::ostream& err) {
    for (const std::string& word : args)
        if (word == "--help") {
            std::cout << "usage: tipsmith print " << kPrintUsage << "\n\n" << kPrintOptionsHelp;
            return 0;
        }
    PrintOptions options;
    std::string problem;
    if (!read_print_options(args, options, problem)) {
        err << "tipsmith: " << problem << "\nusage: tipsmith print " << kPrintUsage << "\n";
        return 2;
    }
    BatchRun b(options.words, err, false);
    return b.run([&] {
        Runtime& rt = b.rt;
        if (!FILE(rt.settings.HPATH + "help.dat")) {
            err << "tipsmith: File HELP.DAT not found: " << b.file("HELP.DAT")
                << " (compile it first)\n";
            return 1;
        }
        const PrintDestination& destination = options.destination;
        PrintTargetCheck check;
        if (destination.kind != PrintDestination::Kind::kPrinter)
            check = find_print_target(destination_name(destination), rt.settings.HPATH);
        if (!check.refused.empty()) {
            err << "tipsmith: " << check.refused << "\n";
            return 1;
        }
        if (check.target.exists && !options.force) {
            err << "tipsmith: " << check.target.shown
                << " exists; --force replaces it (nothing written)\n";
            return 1;
        }
        const RememberedCover remembered = load_remembered_cover(rt.settings.HPATH);
        if (!remembered.warning.empty() && !options.no_cover_details)
            err << "tipsmith: warning: " << remembered.warning << "\n";
        // The heading tag from the palette; nothing in the help directory is
        // written but the details given, remembered once the manual is out.
        read_display_state(rt);
        if (!print_manual(rt, options.details(remembered.details), destination) || b.failed())
            return 1;
        if (destination.kind == PrintDestination::Kind::kFile)
            err << "tipsmith: manual written to " << check.target.shown << "\n";
        if (options.details_given()) {
            try {
                remember_cover(rt.settings.HPATH, options.details(remembered.details));
            } catch (const SystemError& e) {
                err << "tipsmith: warning: the cover details were not remembered: " << error_text(e)
                    << "\n";
            }
        }
        return 0;
    });
}

int run_compile(const std::vector<std::string>& args) {
    return batch_compile(args, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

int run_rewrite(const std::vector<std::string>& args) {
    return batch_rewrite(args, std::cerr, ::isatty(STDERR_FILENO) == 1, locale_is_utf8());
}

int run_print(const std::vector<std::string>& args) {
    return batch_print(args, std::cerr);
}

}  // namespace tipsmith
