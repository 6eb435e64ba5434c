/*
 * Turns a SystemError into a message on screen row 0 and then acts by the error's class.
 * Expression, undefined, miscellaneous and most database errors append a report to error.log, save
 * the argument and program variables to the memory file ERROR, and end the program by throwing
 * ProgramExit. Open and print errors ask "Retry (Y/N)?" and return true to have the operation
 * tried again. handle records the OS error and the network flag that the handlers then read, and
 * it keeps output on the screen while it runs.
 */
#include "shell/error_handlers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "screen_kit/frames.h"
#include "screen_kit/saved_rect.h"

namespace tipsmith {

namespace {

// Column of the Retry question on row 0.
constexpr int kQuestionColumn = 65;

std::string proc_line(const std::string& NAME, int LINE) {
    return "Proc " + NAME + " line " + std::to_string(LINE);
}

// MODEL is saved only when it is given, and the details follow as _1, _2 and so on in their order.
std::vector<MemVar> argument_variables(const ErrorDetails& d) {
    std::vector<MemVar> vars = {MemVar::character("NAME", d.NAME), MemVar::numeric("LINE", d.LINE),
                                MemVar::character("INFO", d.INFO)};
    if (!d.MODEL.empty()) vars.push_back(MemVar::character("MODEL", d.MODEL));
    for (std::size_t i = 0; i < d.details.size(); ++i)
        vars.push_back(MemVar::character("_" + std::to_string(i + 1), d.details[i]));
    return vars;
}

}  // namespace

bool ErrorHandlers::handle(const SystemError& e) {
    // When the error carries no OS code, the current errno is taken instead.
    os_error_ = e.os_error != 0 ? e.os_error : errno;
    neterr_ = e.neterr;
    // The handlers write on the screen; a retried operation goes on where
    // its output went before (the printer, for a print job).
    DeviceScope on_screen(rt_.con, Device::kScreen);
    // Clears neterr_ however handle is left, including through the ProgramExit thrown by
    // end_program.
    struct ResetNeterr {
        bool& flag;
        ~ResetNeterr() { flag = false; }
    } reset{neterr_};
    switch (e.cls) {
        // The handlers of these classes end in end_with_log, which throws, so control does not run
        // on into the next case.
        case ErrorClass::Expr:
            EXPR_ERROR(e.name, e.line, e.info, e.model, e.d1, e.d2, e.d3);
        case ErrorClass::Undef:
            UNDEF_ERRO(e.name, e.line, e.info, e.model, e.d1);
        case ErrorClass::Misc:
            MISC_ERROR(e.name, e.line, e.info, e.model);
        case ErrorClass::Db:
            // Only a database error that carries an OS code, and only while failed writes are to
            // return, is reported and handed back to the caller as false instead of ending the
            // program.
            if (failed_writes_return() && e.os_error != 0) return report_failed_write(e);
            DB_ERROR(e.name, e.line, e.info);
        case ErrorClass::Open:
            return OPEN_ERROR(e.name, e.line, e.info, e.model, e.d1);
        case ErrorClass::Print:
            return PRINT_ERRO(e.name, e.line, e.info);
    }
    // Reached for a class value that no case names.
    MISC_ERROR(e.name, e.line, e.info, e.model);
}

std::vector<MemVar> ErrorHandlers::program_variables() const {
    const Settings& s = rt_.settings;
    const TopicIndex& ix = rt_.index;
    const DisplayState& d = rt_.display;
    // DEF_ATTR is saved as one character whose code is the attribute value.
    std::vector<MemVar> vars = {
        MemVar::boolean("MONO", s.MONO),
        MemVar::character("HPATH", s.HPATH),
        MemVar::boolean("EXPLODE", s.EXPLODE),
        MemVar::numeric("EXPL_IN", s.EXPL_IN, 10, 2),
        MemVar::numeric("EXPL_DL", s.EXPL_DL, 10, 2),
        MemVar::boolean("SHADOW", s.SHADOW),
        MemVar::boolean("NO_FRAGMEN", s.NO_FRAGMEN),
        MemVar::numeric("NO_PAGES", ix.NO_PAGES),
        MemVar::numeric("NO_TOPICS", ix.NO_TOPICS),
        MemVar::numeric("ST_REC", ix.ST_REC),
        MemVar::character("DEF_ATTR", std::string(1, static_cast<char>(d.DEF_ATTR))),
        MemVar::character("HEAD_TAG", d.HEAD_TAG),
        MemVar::character("HLP_VAR", rt_.HLP_VAR),
        MemVar::character("OPTBOX", frames::option_box(s.MONO)),
        MemVar::character("OPTLINE", frames::option_line(s.MONO)),
    };
    std::vector<MemVar> screens = screen_variables();
    vars.insert(vars.end(), screens.begin(), screens.end());
    return vars;
}

// Row 0 is cleared before the message so that no text from an earlier message is left after it.
void ErrorHandlers::show(const std::string& message, const char* question) {
    Console& con = rt_.con;
    message_ = message;
    con.clear_eol(0, 0);
    con.say(0, 0, message);
    if (question != nullptr) con.say(0, kQuestionColumn, question);
}

// Waits without a time limit; any key other than Y or N, in either case, is ignored.
bool ErrorHandlers::ask_retry() {
    for (;;) {
        int key = rt_.con.INKEY(0);
        if (key == 'Y' || key == 'y') return true;
        if (key == 'N' || key == 'n') return false;
    }
}

bool ErrorHandlers::append_log(const std::string& text) {
    // A link is never followed: in a shared folder it could name any file
    // the user who meets the failure may write.
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // The file is opened without O_CREAT first, and only created (with O_EXCL) when it is absent,
    // so a name that appears between the two calls makes the create fail instead of being
    // followed.
    const std::string path = resolve_path("error.log");
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        log_failure_ = errno == ELOOP ? "error.log is a symbolic link: the report was not written"
                                      : std::string("error.log could not be opened (") +
                                            std::strerror(errno) + "): the report was not written";
        return false;
    }
    struct stat st {};
    // A FIFO, a device or a folder is turned away here after the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log_failure_ = "error.log is not a plain file: the report was not written";
        return false;
    }
    // The end offset marks where this entry starts; if the seek fails, nothing is written.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    int err = end < 0 ? errno : 0;
    std::size_t done = 0;
    while (err == 0 && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried, and a write of 0 bytes is treated as ENOSPC so that the
        // loop ends. Example: if 60 of 100 bytes are written and then the write fails, the file is
        // truncated back to the end offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) err = n < 0 ? errno : ENOSPC;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    // Part of a report is taken back, so the log holds whole entries only.
    if (err != 0 && end >= 0 && ::ftruncate(fd, end) != 0) {
        // The log keeps the part; the failure is reported all the same.
    }
    // An error on close counts only when nothing failed before it.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return true;
    log_failure_ =
        std::string("error.log: the report could not be written (") + std::strerror(err) + ")";
    return false;
}

void ErrorHandlers::write_log(const std::string& log_text, const ErrorDetails& details) {
    // The variables are saved only after the log entry has been written, argument variables first
    // and program variables after them.
    if (!append_log(log_text)) return;
    std::vector<MemVar> vars = argument_variables(details);
    std::vector<MemVar> program = program_variables();
    vars.insert(vars.end(), program.begin(), program.end());
    try {
        save_memory_file("ERROR", vars);
    } catch (const SystemError&) {
        // A full disk leaves the log entry without its variables.
    }
}

bool ErrorHandlers::report_failed_write(const SystemError& e) {
    // Row 0 is kept in row0 before the message is written over it.
    SavedRect row0(rt_.con, 0, 0, 0, kCols - 1);
    show(proc_line(e.name, e.line) + ", " + e.info, nullptr);
    ErrorDetails details{e.name, e.line, e.info, {}, {}};
    write_log(MKE_ERRMSG("Database Error", details, facts(os_error_), rt_.areas), details);
    rt_.con.TONE(100, 1);
    // Waits for any key, then returns false to the operation that failed, and the program goes on.
    rt_.con.INKEY(0);
    return false;
}

void ErrorHandlers::end_program() {
    try {
        // A failure while closing the tables does not stop the exit.
        rt_.areas.close_all();
    } catch (const SystemError&) {
        // The program ends either way; the tables are closed as far as they can be.
    }
    // The screen is shown before the exit is thrown.
    rt_.con.present();
    throw ProgramExit{1};
}

void ErrorHandlers::end_with_log(const std::string& log_text, const ErrorDetails& details) {
    write_log(log_text, details);
    end_program();
}

void ErrorHandlers::EXPR_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                               const std::string& MODEL, const std::string& _1,
                               const std::string& _2, const std::string& _3) {
    std::string message = proc_line(NAME, LINE) + ", " + INFO;
    show(message, nullptr);
    // The log gets the message line itself rather than an MKE_ERRMSG report, with up to three
    // details.
    end_with_log(message, {NAME, LINE, INFO, MODEL, {_1, _2, _3}});
}

void ErrorHandlers::UNDEF_ERRO(const std::string& NAME, int LINE, const std::string& INFO,
                               const std::string& MODEL, const std::string& _1) {
    // The undefined name in _1 is added to the end of the message.
    std::string message = proc_line(NAME, LINE) + ", " + INFO + " " + _1;
    show(message, nullptr);
    ErrorDetails details{NAME, LINE, INFO, MODEL, {_1}};
    end_with_log(MKE_ERRMSG("Undefined Error", details, facts(os_error_), rt_.areas), details);
}

void ErrorHandlers::MISC_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                               const std::string& MODEL) {
    std::string message = proc_line(NAME, LINE) + ", " + INFO;
    show(message, nullptr);
    ErrorDetails details{NAME, LINE, INFO, MODEL, {}};
    end_with_log(MKE_ERRMSG("Miscellaneous Error", details, facts(os_error_), rt_.areas), details);
}

void ErrorHandlers::DB_ERROR(const std::string& NAME, int LINE, const std::string& INFO) {
    std::string message = proc_line(NAME, LINE) + ", " + INFO;
    show(message, nullptr);
    // A damaged help database is rebuilt from its text.
    std::string upper_info = INFO;
    // The test "starts with HELP.DAT:" is case-insensitive: rfind from position 0 matches only at
    // the start.
    for (char& c : upper_info) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper_info.rfind("HELP.DAT:", 0) == 0)
        advice_ = "`tipsmith compile` rebuilds HELP.DAT from HELP.TXT";
    ErrorDetails details{NAME, LINE, INFO, {}, {}};
    end_with_log(MKE_ERRMSG("Database Error", details, facts(os_error_), rt_.areas), details);
}

bool ErrorHandlers::OPEN_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                               const std::string& MODEL, const std::string& _1) {
    // While a network error is flagged, a failed USE returns false at once, with no message and no
    // question.
    if ((neterr_ || rt_.areas.NETERR()) && MODEL == "USE") return false;
    std::string message = proc_line(NAME, LINE) + ", " + INFO + " " + _1 + " (" +
                          (os_error_ != 0 ? std::string(std::strerror(os_error_)) : "0") + ")";
    show(message, "Retry (Y/N)?");
    ErrorDetails details{NAME, LINE, INFO, MODEL, {_1}};
    // The report is built before the question so that it holds the error as it stood when it was
    // met.
    std::string report = MKE_ERRMSG("Open Error", details, facts(os_error_), rt_.areas);
    // Y clears row 0 and returns true for a retry; N logs the report and ends the program.
    if (ask_retry()) {
        rt_.con.clear_eol(0, 0);
        return true;
    }
    end_with_log(report, details);
}

bool ErrorHandlers::PRINT_ERRO(const std::string& NAME, int LINE, const std::string& INFO) {
    // INFO is "printer not ready" with the print system's reason, or which
    // print file could not be written and why.
    const std::string message = proc_line(NAME, LINE) + ", " + INFO;
    show(message, nullptr);
    // The question stands at its column when the message leaves room for
    // it; a longer message is cut so that the question still shows.
    constexpr std::string_view kQuestion = "Retry (Y/N)?";
    // kRoom is 80 - 12 - 2 = 66 columns.
    constexpr int kRoom = 80 - static_cast<int>(kQuestion.size()) - 2;
    Console& con = rt_.con;
    // A message shorter than 64 characters keeps the question at column 65. A longer one, say 70
    // characters, is cut to its first 66, and the question moves to columns 68 to 79.
    if (static_cast<int>(message.size()) < kQuestionColumn - 1) {
        con.say(0, kQuestionColumn, kQuestion);
    } else {
        con.clear_eol(0, 0);
        con.say(0, 0, message.substr(0, static_cast<std::size_t>(kRoom)));
        con.say(0, 80 - static_cast<int>(kQuestion.size()), kQuestion);
    }
    bool retry = ask_retry();
    con.clear_eol(0, 0);
    if (retry) {
        // The printer's failed state is cleared before the retry.
        con.clear_printer_failed();
        return true;
    }
    // The job is dropped unfinished (a print file is not put in place), the
    // failure logged, and the caller carries on without its print.
    con.printer().abandon();
    con.clear_printer_failed();
    ErrorDetails details{NAME, LINE, INFO, {}, {}};
    // Only the report goes to the log here; no memory file is saved, and the program is not ended.
    append_log(MKE_ERRMSG("Print Error", details, facts(os_error_), rt_.areas));
    return false;
}

}  // namespace tipsmith
