// A host application that links the installed viewer: it writes a small
// help database, loads it, binds F1, and shows a topic on a scripted console.
// Prints "host ok" when help opened the topic and gave the screen back.
#include <tipsmith/viewer.h>

#include <cstdio>
#include <string>

#include "platform/console/scripted_backend.h"

int main(int argc, char** argv) {
    using namespace tipsmith;
    if (argc > 1 && std::string(argv[1]) == "--terminal") {
        // Links the terminal backend too; not run by the test.
        std::string error;
        return TerminalBackend::open(&error) ? 0 : 1;
    }
    {
        WorkAreas build;
        build.create("HELP.DAT", {{"TEXT", 'C', 144, 0}, {"PRINTCODES", 'C', 6, 0}});
        Table& t = build.current();
        auto add = [&](const std::string& text, bool cells) {
            std::string value;
            if (cells) {
                for (int i = 0; i < 72; ++i) {
                    value += i < static_cast<int>(text.size()) ? text[i] : ' ';
                    value += static_cast<char>(126);
                }
            } else {
                value = text;
            }
            t.APPEND_BLANK();
            t.REPLACE("TEXT", value);
        };
        add("   1   1   5", false);
        std::string entry = "Ordering";
        entry.resize(35, ' ');
        add(entry + "   3  1   1CUST_ID", false);
        add("#$$Ordering                           CUST_ID", true);
        add("Type the customer's number.", true);
    }
    // Remembers whether the topic's line was ever on the screen presented.
    struct Watching : ScriptedBackend {
        bool shown = false;
        void present(const Screen& s) override {
            ScriptedBackend::present(s);
            shown = shown || s.text(6, 4, 27) == "Type the customer's number.";
        }
    } keys;
    Console con(keys);
    WorkAreas areas;
    Runtime rt(con, areas);
    rt.settings = read_help_options({"EXPLODE=OFF"}, con.ISCOLOR());
    LDHELPMU(rt, false);
    bind_help_key(rt);
    rt.HLP_VAR = "CUST_ID";
    con.say(10, 10, "Customer no.:");
    const Screen before = con.screen();
    keys.keys({key::kF1, key::kEsc, 'x'});
    const int k = con.wait_key();
    const bool shown = keys.shown;
    const bool back = con.screen().cells == before.cells;
    std::printf("%s\n", k == 'x' && shown && back ? "host ok" : "host FAILED");
    return k == 'x' && shown && back ? 0 : 1;
}
