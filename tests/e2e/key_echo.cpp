// A test program for the terminal backend: shows every key code it reads
// ("keys=N last=CODE" on row 2, the last codes on row 3), a sample of glyphs
// and colours on row 5 and its pid on row 0. Keys with a purpose: "q" ends
// normally, "x" calls exit(3), "t" throws an exception nobody catches.
// Text on the command line is shown on row 1.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/terminal_backend.h"

using namespace tipsmith;

int main(int argc, char** argv) {
    std::string error;
    auto terminal = TerminalBackend::open(&error);
    if (!terminal) {
        std::fprintf(stderr, "key_echo: %s\n", error.c_str());
        return 1;
    }
    Console con(*terminal);
    con.set_cursor_setting(false);
    const char* depth[] = {"mono", "8", "16"};
    con.say(0, 0,
            "key_echo pid=" + std::to_string(::getpid()) +
                " colours=" + depth[static_cast<int>(terminal->colour_depth())]);
    std::string args;
    for (int i = 1; i < argc; ++i) args += std::string(i > 1 ? " " : "") + argv[i];
    con.say(1, 0, args);
    con.say(5, 0, cp437::from_utf8("░▒▓█☺♥ ╔═╗"), 0x1E);
    con.say(5, 12, "blink", 0xCF);
    std::deque<int> recent;
    for (int n = 0;; ++n) {
        con.clear_eol(2, 0);
        con.say(2, 0,
                "keys=" + std::to_string(n) + " last=" + (n ? std::to_string(con.LASTKEY()) : "-"));
        std::string list;
        for (int k : recent) list += std::to_string(k) + " ";
        con.clear_eol(3, 0);
        con.say(3, 0, list);
        int k = con.wait_key();
        recent.push_back(k);
        if (recent.size() > 8) recent.pop_front();
        if (k == 'q') break;
        if (k == 'x') std::exit(3);
        if (k == 't')
            throw std::runtime_error("key_echo: the test asked for an uncaught exception");
    }
    return 0;
}
