#pragma once
// The handlers of failures that their callers do not test for: each class of
// SystemError goes to its handler, which shows a line on row 0 and either
// asks whether to retry (open and printer failures) or appends a report to
// error.log, saves the program's variables to ERROR.MEM, closes all tables
// and ends the program by throwing ProgramExit{1}. Inside a
// FailedWritesReturn scope, a failed read or write of a file is reported the
// same way but given back to the caller.
#include <functional>
#include <string>
#include <vector>

#include "platform/tables/memory_file.h"
#include "runtime/runtime.h"
#include "shell/mke_errmsg.h"

namespace tipsmith {

class ErrorHandlers : public ErrorRouter {
  public:
    explicit ErrorHandlers(Runtime& rt) : rt_(rt) {}

    // Routes `error` to the handler of its class.
    bool handle(const SystemError& error) override;
    // Appends `text` to error.log.
    bool note(const std::string& text) override { return append_log(text); }

    [[noreturn]] void EXPR_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                                 const std::string& MODEL, const std::string& _1,
                                 const std::string& _2, const std::string& _3);
    [[noreturn]] void UNDEF_ERRO(const std::string& NAME, int LINE, const std::string& INFO,
                                 const std::string& MODEL, const std::string& _1);
    [[noreturn]] void MISC_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                                 const std::string& MODEL);
    [[noreturn]] void DB_ERROR(const std::string& NAME, int LINE, const std::string& INFO);
    // False, showing nothing, when the open failed because the file is held
    // elsewhere and the operation was "USE" (the caller waits and retries);
    // true when the user asks to retry; otherwise logs and ends the program.
    bool OPEN_ERROR(const std::string& NAME, int LINE, const std::string& INFO,
                    const std::string& MODEL, const std::string& _1);
    // True when the user asks to retry (output goes to the printer again);
    // otherwise the print job is dropped, the failure appended to error.log,
    // and false returned: the program goes on.
    bool PRINT_ERRO(const std::string& NAME, int LINE, const std::string& INFO);

    // The variables ERROR.MEM holds besides a handler's own arguments: the
    // settings, the index and display state, HLP_VAR and the running screens'
    // (registered with ScreenVariables).
    std::vector<MemVar> program_variables() const;

    // The row-0 message of the last failure shown, so that the program's
    // exit can repeat it once the terminal is restored.
    const std::string& message() const { return message_; }
    // What the user can do about the failure that ended the program, or "".
    const std::string& advice() const { return advice_; }
    // Why a report was not written to error.log (a link, a full disk), for
    // the program's exit to say once the terminal is restored; "" when every
    // report was written.
    const std::string& log_failure() const { return log_failure_; }

    // The facts a report shows; tests replace them to get a fixed report.
    std::function<SystemFacts(int os_error)> facts = gather_system_facts;

  private:
    // Appends `log_text` to error.log and, when the log could be written,
    // saves the variables to ERROR.MEM; then ends the program.
    [[noreturn]] void end_with_log(const std::string& log_text, const ErrorDetails& details);
    [[noreturn]] void end_program();
    void show(const std::string& message, const char* question);
    bool ask_retry();
    // Appends `text` to error.log, never through a link; false (and
    // log_failure() says why) when it was not written whole.
    bool append_log(const std::string& text);
    // The log and, when it was written, ERROR.MEM.
    void write_log(const std::string& log_text, const ErrorDetails& details);
    // A failed read or write while failed_writes_return(): shown on row 0
    // until a key, logged as DB_ERROR logs, and given back to the caller.
    bool report_failed_write(const SystemError& e);

    Runtime& rt_;
    std::string message_;
    std::string advice_;
    std::string log_failure_;
    int os_error_ = 0;
    bool neterr_ = false;
};

}  // namespace tipsmith
