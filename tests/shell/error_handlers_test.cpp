/*
 * Exercises ErrorHandlers, the router the runtime reaches through rt.errors for each SystemError.
 * Depending on its class and flags, a failure is handled in one of three ways. It can end the
 * program with ProgramExit status 1 after writing row 0, error.log and ERROR.MEM. It can ask Retry
 * (Y/N) on row 0 and hand the answer back, or it can return quietly. The fixture pins the clock,
 * disk and memory figures through handlers.facts so report text compares exactly, and fills row 0
 * with x in W+/B so writes and restores there show.
 */
#include "shell/error_handlers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/console/scripted_backend.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "support/screen_strings.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith {
namespace {

class ErrorHandlersTest : public ::testing::Test, public testing::TestScreen {
  protected:
    ErrorHandlersTest() {
        // Every SystemFacts the handlers request carries the same fixed time, disk and memory
        // figures. Only os_error comes from the call, and it selects the Dos Error Level text.
        handlers.facts = [](int os_error) {
            SystemFacts f;
            f.now.tm_year = 124;  // 2024-03-07 13:05:09
            f.now.tm_mon = 2;
            f.now.tm_mday = 7;
            f.now.tm_hour = 13;
            f.now.tm_min = 5;
            f.now.tm_sec = 9;
            f.disk_free = 1234567890123ULL;
            f.memory_free_kb = 2048;
            f.os_error = os_error;
            return f;
        };
        // This routes the runtime's failures to these handlers; later tests that use rt.guarded
        // depend on it.
        rt.errors = &handlers;
        con.SETCOLOR("W+/B");
        for (int c = 0; c < kCols; ++c) con.say(0, c, "x");
    }
    // Closes every work area so that tables opened by one test are not still open in the next
    // fixture.
    ~ErrorHandlersTest() override { areas.close_all(); }

    // Selects the area, creates a table with one three-wide character field, and appends the given
    // number of blank records.
    void open_table(int area, const std::string& name, int records) {
        areas.select(area);
        areas.create(name, {{"A", 'C', 3, 0}});
        for (int i = 0; i < records; ++i) areas.current().APPEND_BLANK();
    }

    // Runs the failure through the router; the exit status, or -1 when the
    // program was not ended.
    int route(const SystemError& e, bool* retry = nullptr) {
        try {
            // handle returns whether the caller should retry. retry is written only when handle
            // returns, not when ProgramExit ends the program.
            bool r = handlers.handle(e);
            if (retry) *retry = r;
        } catch (const ProgramExit& exit) {
            // ProgramExit carries the status an ending handler chose; catching it here keeps the
            // test process running.
            return exit.status;
        }
        return -1;
    }

    // Builds a failure the way the runtime raises one. It holds the class, the info text, the
    // optional model and d1 strings (a command and its operand in these tests), and the procedure
    // name and line that every message shows.
    static SystemError failure(ErrorClass cls, std::string name, int line, std::string info,
                               std::string model = {}, std::string d1 = {}) {
        SystemError e(cls, std::move(info), std::move(model), std::move(d1));
        e.name = std::move(name);
        e.line = line;
        return e;
    }

    std::string row0() const { return con.screen().row_text(0); }

    testing::ScratchDir dir_{"ts_handlers"};
    ErrorHandlers handlers{rt};
};

// A status row as shown: `s` in a row of the screen's width.
std::string pad(std::string s) {
    // Pads s to the screen width so it can be compared with a whole row read back by row_text.
    return testing::padded(std::move(s), kCols);
}

// Hours 1 to 9 are padded with a space and hour 12 reads pm, while hour 0 shows as 00 am.
// with_commas groups digits in threes from the right.
TEST(ReportTime, TwelveHourForm) {
    struct Case {
        int h, m, s;
        const char* text;
    } cases[] = {{13, 5, 9, " 1:05:09 pm"}, {12, 30, 0, "12:30:00 pm"},
                 {0, 15, 0, "00:15:00 am"}, {11, 59, 59, "11:59:59 am"},
                 {23, 0, 1, "11:00:01 pm"}, {22, 9, 8, "10:09:08 pm"}};
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_hour = c.h, t.tm_min = c.m, t.tm_sec = c.s;
        EXPECT_EQ(report_time(t), c.text) << c.h << ":" << c.m << ":" << c.s;
    }
    EXPECT_EQ(with_commas(0), "0");
    EXPECT_EQ(with_commas(999), "999");
    EXPECT_EQ(with_commas(1000), "1,000");
    EXPECT_EQ(with_commas(1234567890123ULL), "1,234,567,890,123");
}

TEST_F(ErrorHandlersTest, TheReportListsTheTablesInUseWithTheCurrentAreaMarked) {
    // Area 1 is on record 2 of 5, and area 3 is empty and current. So only area 3's line carries
    // the * mark, and it shows record 1 of 0. Each table is listed under its file name without the
    // extension.
    open_table(1, "HELP.DAT", 5);
    areas.current().GOTO(2);
    open_table(3, "CAPTURES", 0);
    ErrorDetails d{"SHOWHELP", 42, "open error", "USE", {"HELP.DAT"}};
    std::string report = MKE_ERRMSG("Open Error", d, handlers.facts(2), areas);
    // These are the rule lines of 73 bytes above and below the report, and the 10 and 49 bytes
    // that frame the FILES IN USE heading.
    const std::string upper(73, '\xdf'), lower10(10, '\xdc'), lower49(49, '\xdc');
    EXPECT_EQ(report, "Tipsmith Open Error  03/07/24   1:05:09 pm\r\n" + upper + "\r\n" +
                          "Procedure : SHOWHELP   Line : 42\r\n"
                          "Info : open error HELP.DAT\r\n"
                          "Diskspace Available = 1,234,567,890,123 Bytes.\r\n"
                          "Memory Available = 2048 KiloBytes.\r\n"
                          "Dos Error Level = 2 (No such file or directory)\r\n" +
                          lower10 + " FILES IN USE " + lower49 + "\r\n" +
                          "   1 = HELP at record 2 of 5       No index in use\r\n"
                          "*  3 = CAPTURES at record 1 of 0       No index in use\r\n" +
                          upper + "\r\n");
    // Building the report walks through the areas, but it leaves area 3 selected.
    EXPECT_EQ(areas.SELECT(), 3);
}

TEST_F(ErrorHandlersTest, ExpressionErrorsLogTheirMessageWithoutALineEnd) {
    open_table(1, "HELP.DAT", 1);
    rt.settings.HPATH = "/HELP/";
    rt.HLP_VAR = "h1v";
    // An expression failure ends with status 1. It shows Proc NAME line N, info on row 0 in the
    // colour in force, and closes the open tables.
    EXPECT_EQ(route(failure(ErrorClass::Expr, "DECRYPTHUE", 12, "type mismatch")), 1);
    EXPECT_EQ(row0(), pad("Proc DECRYPTHUE line 12, type mismatch"));
    EXPECT_EQ(con.screen().at(0, 0).attr, 0x1F);  // the colour in force
    EXPECT_FALSE(areas.in_use(1));

    // The second failure appends its message to error.log with no line end, so the two messages
    // run together. It also rewrites ERROR.MEM with the later procedure and line.
    EXPECT_EQ(route(failure(ErrorClass::Expr, "SHOWHELP", 7, "zero divide")), 1);
    EXPECT_EQ(MEMOREAD("error.log"),
              "Proc DECRYPTHUE line 12, type mismatchProc SHOWHELP line 7, zero divide");

    // ERROR.MEM is read back as memory variables; find returns null for a name that was not saved.
    auto vars = restore_memory_file("ERROR");
    auto find = [&](const std::string& name) -> const MemVar* {
        for (const MemVar& v : vars)
            if (v.name == name) return &v;
        return nullptr;
    };
    ASSERT_NE(find("NAME"), nullptr);
    EXPECT_EQ(find("NAME")->text, "SHOWHELP");
    EXPECT_EQ(find("LINE")->number, 7);
    EXPECT_EQ(find("HPATH")->text, "/HELP/");
    EXPECT_EQ(find("HLP_VAR")->text, "h1v");
    // For these two variables only the saved type is checked.
    EXPECT_EQ(find("NO_TOPICS")->type, 'N');
    EXPECT_EQ(find("MONO")->type, 'L');
    EXPECT_EQ(find("DEF_ATTR")->text, "\x7e");
}

// Database, undefined and miscellaneous failures each end with status 1 and append a full report
// titled by their class. Only the undefined class adds the operand (NAME here) to its info text.
TEST_F(ErrorHandlersTest, EndingHandlersAppendTheirReportsWithTheirTitles) {
    struct Case {
        ErrorClass cls;
        const char* title;
        const char* row0;
        const char* info_line;
    } cases[] = {
        {ErrorClass::Db, "Database Error", "Proc USEHELP line 3, HELP.DAT: record count 9",
         "Info : HELP.DAT: record count 9"},
        {ErrorClass::Undef, "Undefined Error", "Proc USEHELP line 3, HELP.DAT: record count 9 NAME",
         "Info : HELP.DAT: record count 9 NAME"},
        {ErrorClass::Misc, "Miscellaneous Error", "Proc USEHELP line 3, HELP.DAT: record count 9",
         "Info : HELP.DAT: record count 9"},
    };
    // log holds error.log as it stood after the previous case, so each new entry must begin
    // exactly where that text ended.
    std::string log;
    for (const Case& c : cases) {
        SystemError e = failure(c.cls, "USEHELP", 3, "HELP.DAT: record count 9", "USE", "NAME");
        // os_error 5 must appear in every report together with its system message.
        e.os_error = 5;
        EXPECT_EQ(route(e), 1) << c.title;
        EXPECT_EQ(row0(), pad(c.row0)) << c.title;
        std::string now = MEMOREAD("error.log");
        ASSERT_EQ(now.substr(0, log.size()), log) << c.title;
        std::string entry = now.substr(log.size());
        EXPECT_EQ(entry.substr(0, entry.find("\r\n")),
                  std::string("Tipsmith ") + c.title + "  03/07/24   1:05:09 pm");
        EXPECT_NE(entry.find(std::string("\r\n") + c.info_line + "\r\n"), std::string::npos)
            << entry;
        EXPECT_NE(entry.find("\r\nDos Error Level = 5 (Input/output error)\r\n"),
                  std::string::npos);
        log = now;
    }
    // These ending handlers write ERROR.MEM.
    EXPECT_TRUE(FILE("ERROR.MEM"));
}

TEST_F(ErrorHandlersTest, AnOpenRefusedDuringUseGoesBackToTheCallerSilently) {
    const std::string before = con.screen().dump();
    // An open refused with neterr set during USE returns no retry to the caller. It leaves the
    // screen untouched and writes no log.
    SystemError held = failure(ErrorClass::Open, "USEHELP", 9, "open error", "USE", "HELP.DAT");
    held.neterr = true;
    bool retry = true;
    EXPECT_EQ(route(held, &retry), -1);
    EXPECT_FALSE(retry);
    EXPECT_EQ(con.screen().dump(), before);
    EXPECT_FALSE(FILE("error.log"));
}

TEST_F(ErrorHandlersTest, OtherOpenFailuresAskAndIgnoreOtherKeys) {
    // With neterr set during APPEND the handler asks Retry (Y/N). It ignores x, Esc and Enter, and
    // y retries. Row 0 is left blank rather than restored, and no log is written.
    SystemError held = failure(ErrorClass::Open, "BRINGINCAP", 4, "open error", "APPEND", "X.DBF");
    held.neterr = true;
    held.os_error = 11;
    backend.keys({'x', key::kEsc, key::kEnter, 'y'});
    bool retry = false;
    EXPECT_EQ(route(held, &retry), -1);
    EXPECT_TRUE(retry);
    EXPECT_EQ(backend.pending(), 0u);
    EXPECT_EQ(row0(), pad(""));
    EXPECT_FALSE(FILE("error.log"));

    // An open of a missing file without neterr also asks; q is ignored and N ends the program. Row
    // 0 holds the message cut to 65 columns, followed by the 15-column question. The log's Info
    // line leaves out the system message that row 0 shows.
    SystemError missing = failure(ErrorClass::Open, "GRABSCREEN", 8, "open error", "USE", "C.DBF");
    missing.os_error = 2;
    backend.keys({'q', 'N'});
    EXPECT_EQ(route(missing), 1);
    EXPECT_EQ(
        row0(),
        pad("Proc GRABSCREEN line 8, open error C.DBF (No such file or directory)").substr(0, 65) +
            "Retry (Y/N)?   ");
    std::string log = MEMOREAD("error.log");
    EXPECT_EQ(log.substr(0, log.find("\r\n")), "Tipsmith Open Error  03/07/24   1:05:09 pm");
    EXPECT_NE(log.find("\r\nInfo : open error C.DBF\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nDos Error Level = 2 (No such file or directory)\r\n"),
              std::string::npos);
}

TEST_F(ErrorHandlersTest, PrinterFailuresRetryOrCancelThePrintWithALog) {
    // The sink is moved into the console's printer, and printed keeps a reference to it for
    // reading back what reached it while it stays attached.
    auto sink = std::make_unique<MemoryPrinterSink>();
    MemoryPrinterSink& printed = *sink;
    con.printer().attach(std::move(sink));
    {
        // DeviceScope turns printer output on for this block and turns it off once the block ends.
        DeviceScope printing(con, Device::kPrinter);
        // a is ignored and Y retries. Printer output stays on, and the question is drawn on the
        // screen rather than sent to the sink.
        backend.keys({'a', 'Y'});
        bool retry = false;
        EXPECT_EQ(route(failure(ErrorClass::Print, "PRINTMAN", 30, "printer not ready"), &retry),
                  -1);
        EXPECT_TRUE(retry);
        EXPECT_TRUE(con.device_printer());  // the retried job prints again
        EXPECT_EQ(row0(), pad(""));
        EXPECT_EQ(printed.data, "");  // the question went to the screen

        // Any failure retried while printing goes on printing.
        backend.keys({'y'});
        EXPECT_EQ(
            route(failure(ErrorClass::Open, "PRINTMAN", 32, "open error", "USE", "X.DBF"), &retry),
            -1);
        EXPECT_TRUE(retry);
        EXPECT_TRUE(con.device_printer());

        // No: the job is dropped, the failure logged, and the program goes
        // on, its tables open.
        open_table(2, "HELP.DAT", 1);
        // Answering n to a print failure detaches the printer, returns no retry and logs the
        // failure. It does not end the program, close tables or write ERROR.MEM.
        backend.keys({'n'});
        EXPECT_EQ(route(failure(ErrorClass::Print, "PRINTMAN", 31, "printer not ready (lp: gone)"),
                        &retry),
                  -1);
        EXPECT_FALSE(retry);
        EXPECT_FALSE(con.printer().attached());
    }
    EXPECT_FALSE(con.device_printer());
    EXPECT_TRUE(areas.in_use(2));
    EXPECT_EQ(row0(), pad(""));
    const std::string log = MEMOREAD("error.log");
    EXPECT_EQ(log.substr(0, log.find("\r\n")), "Tipsmith Print Error  03/07/24   1:05:09 pm");
    EXPECT_NE(log.find("\r\nProcedure : PRINTMAN   Line : 31\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nInfo : printer not ready (lp: gone)\r\n"), std::string::npos) << log;
    EXPECT_FALSE(FILE("ERROR.MEM"));
}

TEST_F(ErrorHandlersTest, ThePrinterQuestionIsWrittenAsTheSystemWritesIt) {
    // With no keys scripted, the wait for an answer throws ScriptExhausted, which carries a dump
    // of the screen. The dump's first line is row 0 with the question as it was drawn.
    backend.keys({});
    try {
        handlers.handle(failure(ErrorClass::Print, "PRINTMAN", 30, "printer not ready"));
        // This is reached only if handle returned without waiting for a key.
        ADD_FAILURE() << "did not wait for a key";
    } catch (const ScriptExhausted& e) {
        std::string row = e.screen_dump.substr(0, e.screen_dump.find('\n'));
        EXPECT_EQ(
            row, pad("Proc PRINTMAN line 30, printer not ready").substr(0, 65) + "Retry (Y/N)?   ");
    }
}

TEST_F(ErrorHandlersTest, WithoutALogTheProgramStillEnds) {
    // A directory named error.log can be neither opened nor created as a file. The handler still
    // ends with status 1 and closes the tables, but writes no ERROR.MEM.
    std::filesystem::create_directory("error.log");  // neither opened nor created
    open_table(1, "HELP.DAT", 1);
    EXPECT_EQ(route(failure(ErrorClass::Db, "LDHELPMU", 2, "HELP.DAT: truncated")), 1);
    EXPECT_EQ(row0(), pad("Proc LDHELPMU line 2, HELP.DAT: truncated"));
    EXPECT_FALSE(FILE("ERROR.MEM"));
    EXPECT_FALSE(areas.in_use(1));
}

// error.log is never written through a link (to a file, dangling, or to
// itself): the program still ends, the linked file is untouched, and the
// handlers say why there is no report.
TEST_F(ErrorHandlersTest, ALinkedLogIsRefusedNotWrittenThrough) {
    // The three link targets are a real file, a path that does not exist, and the link itself.
    for (const char* to : {"victim.txt", "missing.txt", "error.log"}) {
        SCOPED_TRACE(to);
        // Removes the previous case's link and memory file so each target starts from the same
        // state.
        std::filesystem::remove("error.log");
        std::filesystem::remove("ERROR.MEM");
        ASSERT_TRUE(MEMOWRIT("victim.txt", "keep me"));
        std::filesystem::create_symlink(to, "error.log");
        EXPECT_EQ(route(failure(ErrorClass::Db, "LDHELPMU", 2, "HELP.DAT: truncated")), 1);
        EXPECT_EQ(row0(), pad("Proc LDHELPMU line 2, HELP.DAT: truncated"));
        EXPECT_EQ(MEMOREAD("victim.txt"), "keep me");
        EXPECT_FALSE(std::filesystem::exists("missing.txt"));
        EXPECT_TRUE(std::filesystem::is_symlink("error.log"));
        EXPECT_FALSE(FILE("ERROR.MEM"));
        EXPECT_EQ(handlers.log_failure(),
                  "error.log is a symbolic link: the report was not written");
    }
}

// A log that cannot take the report (here a file-size limit in a child, as
// a full disk would) is not reported as written: the entry is taken back
// whole and the handlers say why.
TEST_F(ErrorHandlersTest, ALogThatCannotBeWrittenIsSaid) {
    // A 1000-byte log sits under the 1024-byte limit set in the child, so appending a report must
    // exceed that limit.
    ASSERT_TRUE(MEMOWRIT("error.log", std::string(1000, 'x')));
    // The limit is set in a forked child so that the test process keeps its own file-size limit.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // as the program's start does
        // With SIGXFSZ ignored, an oversized write fails with an error instead of the signal
        // killing the child. Exit code 3 means the limit could not be set.
        rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        // route catches ProgramExit, and the child's exit code then reports whether log_failure
        // gave the expected reason: 0 for yes, 2 for no. _exit skips the test framework's teardown
        // in the child.
        route(failure(ErrorClass::Db, "LDHELPMU", 2, "HELP.DAT: truncated"));
        ::_exit(handlers.log_failure() ==
                        "error.log: the report could not be written (File too large)"
                    ? 0
                    : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The partial entry was taken back, so the log still holds only its original 1000 bytes.
    EXPECT_EQ(MEMOREAD("error.log"), std::string(1000, 'x'));
    EXPECT_FALSE(FILE("ERROR.MEM"));
}

// Inside a FailedWritesReturn scope a failed write is shown on row 0 until
// a key, logged, and given back; row 0 is then as it was. Other failures,
// and failed writes outside the scope, still end the program.
TEST_F(ErrorHandlersTest, FailedWritesReturnInsideTheirScope) {
    // This is a write failure on a full device, the kind that returns to the caller inside a
    // FailedWritesReturn scope.
    SystemError full =
        failure(ErrorClass::Db, "MAKEHELP", 0, "write error on HELP.DAT (No space left on device)");
    full.os_error = ENOSPC;
    const std::string before = row0();
    {
        // While carry_on lives, the write failure returns no retry. Its message is shown on row 0
        // until the space key, it is logged, and row 0 then reads as it did before.
        FailedWritesReturn carry_on(rt);
        backend.keys({' '});
        bool retry = true;
        EXPECT_EQ(route(full, &retry), -1);
        EXPECT_FALSE(retry);
        EXPECT_EQ(handlers.message(),
                  "Proc MAKEHELP line 0, write error on HELP.DAT (No space left on device)");
        EXPECT_EQ(row0(), before);
        const std::string log = MEMOREAD("error.log");
        EXPECT_EQ(log.substr(0, log.find("\r\n")),
                  "Tipsmith Database Error  03/07/24   1:05:09 pm");
        EXPECT_NE(log.find("Info : write error on HELP.DAT (No space left on device)\r\n"),
                  std::string::npos);
        // A truncated-table failure is not a write failure, so it still ends the program inside
        // the scope.
        EXPECT_EQ(route(failure(ErrorClass::Db, "MAKEHELP", 0, "HELP.DAT: truncated")), 1);
    }
    // Once the scope has ended, the same write failure ends the program.
    EXPECT_EQ(route(full), 1);
}

TEST_F(ErrorHandlersTest, ADamagedHelpDatabaseEndsTheProgramWithAReport) {
    open_table(1, "HELP.DAT", 2);
    areas.close();
    std::string bytes = MEMOREAD("HELP.DAT");
    ASSERT_TRUE(MEMOWRIT("HELP.DAT", bytes.substr(0, bytes.size() - 3)));  // records cut short
    int status = -1;
    try {
        rt.guarded([&] { areas.USE("help.dat"); });
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
    const std::string message =
        "Proc <startup> line 0, HELP.DAT: record count 2 larger than the file holds (1)";
    EXPECT_EQ(handlers.message(), message);
    EXPECT_EQ(row0(), pad(message));
    std::string log = MEMOREAD("error.log");
    EXPECT_EQ(log.substr(0, log.find("\r\n")), "Tipsmith Database Error  03/07/24   1:05:09 pm");
    EXPECT_NE(log.find("\r\nInfo : HELP.DAT: record count 2 larger than the file holds (1)\r\n"),
              std::string::npos);
    EXPECT_TRUE(FILE("ERROR.MEM"));
}

TEST_F(ErrorHandlersTest, RunningScreensAddTheirVariables) {
    {
        // While a ScreenVariables scope lives, its function's variables are added at the end of
        // program_variables. After the scope ends, none of them remain.
        ScreenVariables scope(rt, [] {
            return std::vector<MemVar>{MemVar::numeric("RROW", 4), MemVar::boolean("AT_TOP", true)};
        });
        auto vars = handlers.program_variables();
        EXPECT_EQ(vars.back().name, "AT_TOP");
    }
    for (const MemVar& v : handlers.program_variables()) EXPECT_NE(v.name, "RROW");
}

}  // namespace
}  // namespace tipsmith
