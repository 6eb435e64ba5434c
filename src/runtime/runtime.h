#pragma once
// The shared state of one run: the settings made at start-up, the topic
// index, the display state derived from the palette, the host's context key,
// the console and the work areas. One Runtime is owned by main (or by a host
// application) and passed by reference to every procedure.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "platform/tables/memory_file.h"

namespace tipsmith {

class WorkAreas;  // platform/tables/work_areas.h

// The character set of HELP.TXT (CHARSET=): AUTO reads a file that is valid
// UTF-8 with at least one multi-byte sequence as UTF-8, any other as code
// page 437. Every stored file stays code page 437 whatever this says.
enum class Charset { AUTO, CP437, UTF8 };

struct Settings {
    bool MONO = false;
    std::string HPATH;  // plain prefix of help file names, as the user wrote it
    bool EXPLODE = true;
    double EXPL_IN = 1;
    double EXPL_DL = 5;
    bool SHADOW = true;
    bool NO_FRAGMEN = false;
    Charset CHARSET = Charset::AUTO;
    // Whether the user works in a UTF-8 locale, taken from the environment
    // where the program starts: under AUTO a HELP.TXT of plain ASCII is
    // written back in UTF-8 then.
    bool utf8_locale = false;
    // MOUSE=OFF: help never switches the terminal's mouse reporting on.
    bool MOUSE = true;
};

struct TopicIndex {
    int NO_PAGES = 0;
    int NO_TOPICS = 0;
    int ST_REC = 0;
    std::vector<std::string> TOPIC;  // TOPIC[0] is topic 1
    // The help database the index was read from, as it was then: F1 loads
    // the index again when the file has been replaced or changed since.
    FileIdentity source;
};

struct DisplayState {
    std::array<int, 7> HELP_ATTR{113, 94, 127, 111, 63, 126, 7};  // slots 1..7 at 0..6
    std::array<std::string, 7> HELP_COL;
    std::uint8_t DEF_ATTR = 126;
    std::string HEAD_TAG;  // "#" DEF_ATTR "$" DEF_ATTR "$"
};

// What the help viewer did the last time it ran, for a host that asks (the C
// interface): whether it opened, whether a topic held HLP_VAR (else the topic
// menu came first), and the name in the entry of the topic last shown.
struct HelpShown {
    bool opened = false;
    bool context_held = false;
    std::string topic;
};

// Routes a failure to the handler of its class. Returns true when the failed
// operation is to be tried again, false when the failure goes back to the
// caller; a handler that ends the program throws ProgramExit.
//
// The router also knows the variables of the screens running (see
// ScreenVariables), so that a handler that ends the program can save them
// with the others (ERROR.MEM).
class ErrorRouter {
  public:
    using Variables = std::function<std::vector<MemVar>()>;

    virtual ~ErrorRouter() = default;
    virtual bool handle(const SystemError& error) = 0;
    // Appends `text` to the run's error log, ending nothing: true when it
    // was written. A router without a log writes nothing.
    virtual bool note(const std::string& /*text*/) { return false; }

    // The variables of the screens running, outermost first.
    std::vector<MemVar> screen_variables() const {
        std::vector<MemVar> vars;
        for (const Variables& screen : screens_) {
            std::vector<MemVar> more = screen();
            vars.insert(vars.end(), more.begin(), more.end());
        }
        return vars;
    }

    // Whether a failed read or write of a file (a database failure with the
    // system's reason) is given back to its caller once reported, rather
    // than ending the program: see FailedWritesReturn.
    bool failed_writes_return() const { return failed_writes_return_ > 0; }

  private:
    friend class ScreenVariables;
    friend class FailedWritesReturn;
    std::vector<Variables> screens_;
    int failed_writes_return_ = 0;
};

struct Runtime {
    Runtime(Console& console, WorkAreas& work_areas) : con(console), areas(work_areas) {}

    Console& con;
    WorkAreas& areas;
    Settings settings;
    TopicIndex index;
    DisplayState display;
    std::string HLP_VAR;
    HelpShown help_shown;
    ErrorRouter* errors = nullptr;  // none in a host that routes nothing
    // Replaces the screen capture that Alt-0 starts inside the help viewer
    // (the viewer's GRABSCREEN while it is empty).
    std::function<void(Runtime&)> GRABSCREEN;

    // The procedures running, innermost last (see ProcScope), and the one a
    // failure last left, so the error reports can name where it happened.
    std::vector<const char*> procs;
    const char* failed_in = nullptr;

    // `e` with the procedure it happened in, when its thrower could not say
    // (the table and file layers do not know their caller).
    SystemError located(const SystemError& e) {
        SystemError out = e;
        if (out.name == "<startup>") {
            if (failed_in != nullptr)
                out.name = failed_in;
            else if (!procs.empty())
                out.name = procs.back();
        }
        failed_in = nullptr;
        return out;
    }

    // Runs `op`, giving any SystemError to the router: retried while the
    // router says so; returns false when the failure goes back to the caller.
    // Without a router the error propagates.
    template <class Op>
    bool guarded(Op&& op) {
        for (;;) {
            try {
                op();
                return true;
            } catch (const SystemError& e) {
                if (errors == nullptr) throw;
                if (!errors->handle(located(e))) return false;
            }
        }
    }
};

// Registers the variables of a running screen with the run's error router
// (when it has one) until the scope ends:
//
//   ScreenVariables vars(rt, [&] { return std::vector<MemVar>{
//       MemVar::numeric("RROW", RROW), MemVar::numeric("RCOL", RCOL)}; });
class ScreenVariables {
  public:
    ScreenVariables(Runtime& rt, ErrorRouter::Variables vars) : router_(rt.errors) {
        if (router_ != nullptr) router_->screens_.push_back(std::move(vars));
    }
    ~ScreenVariables() {
        if (router_ != nullptr) router_->screens_.pop_back();
    }
    ScreenVariables(const ScreenVariables&) = delete;
    ScreenVariables& operator=(const ScreenVariables&) = delete;

  private:
    ErrorRouter* router_;
};

// For the length of a scope, a failed read or write is reported by the run's
// error router (when it has one) and given back to the caller: for a job
// that replaces a file whole, whose failure leaves every file as it was, so
// the program can go on.
class FailedWritesReturn {
  public:
    explicit FailedWritesReturn(Runtime& rt) : router_(rt.errors) {
        if (router_ != nullptr) ++router_->failed_writes_return_;
    }
    ~FailedWritesReturn() {
        if (router_ != nullptr) --router_->failed_writes_return_;
    }
    FailedWritesReturn(const FailedWritesReturn&) = delete;
    FailedWritesReturn& operator=(const FailedWritesReturn&) = delete;

  private:
    ErrorRouter* router_;
};

// Marks a procedure as running for the length of a scope. When a failure
// leaves the scope, the innermost procedure it leaves is kept as the place of
// the failure until the failure is reported.
class ProcScope {
  public:
    ProcScope(Runtime& rt, const char* name) : rt_(rt), unwinding_(std::uncaught_exceptions()) {
        rt_.procs.push_back(name);
        rt_.failed_in = nullptr;
    }
    ~ProcScope() {
        if (std::uncaught_exceptions() > unwinding_ && rt_.failed_in == nullptr)
            rt_.failed_in = rt_.procs.back();
        rt_.procs.pop_back();
    }
    ProcScope(const ProcScope&) = delete;
    ProcScope& operator=(const ProcScope&) = delete;

  private:
    Runtime& rt_;
    int unwinding_;
};

}  // namespace tipsmith
