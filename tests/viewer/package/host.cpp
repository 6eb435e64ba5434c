// A host application that links the installed viewer: it writes a small
// help database, loads it, binds F1, and shows a topic on a console of its
// own (a Backend that plays keys and keeps the last screen presented).
// Prints "host ok" when help opened the topic and gave the screen back.
#include <tipsmith/viewer.h>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The host's own backend: the public Backend interface is all it needs.
class PlayedKeys : public tipsmith::Backend {
  public:
    explicit PlayedKeys(std::deque<int> keys) : keys_(std::move(keys)) {}
    bool shown = false;  // the topic's line was on a screen presented
    void present(const tipsmith::Screen& s) override {
        shown = shown || s.text(6, 4, 27) == "Type the customer's number.";
    }
    int read_key(int timeout_ms) override {
        if (keys_.empty()) {
            if (timeout_ms >= 0) return 0;
            throw std::runtime_error("no key left for a wait without a limit");
        }
        const int k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void flush_input() override {}
    void tone(double, double) override {}
    void sleep_ms(int ms) override { clock_ += ms; }
    long long now_ms() override { return clock_; }
    bool is_colour() const override { return true; }

  private:
    std::deque<int> keys_;
    long long clock_ = 0;
};

}  // namespace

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
    PlayedKeys keys({key::kF1, key::kEsc, 'x'});
    Console con(keys);
    WorkAreas areas;
    Runtime rt(con, areas);
    rt.settings = read_help_options({"EXPLODE=OFF"}, con.ISCOLOR());
    LDHELPMU(rt, false);
    bind_help_key(rt);
    rt.HLP_VAR = "CUST_ID";
    // The host writes UTF-8; help draws its own text as ever.
    con.set_text_utf8(true);
    con.say(10, 10, "Größe:");
    const bool utf8 = con.screen().at(10, 12).ch == 0x94 && con.screen().at(10, 13).ch == 0xE1;
    const Screen before = con.screen();
    const int k = con.wait_key();
    const bool shown = keys.shown;
    const bool back = con.screen().cells == before.cells && con.text_utf8();
    const bool ok = k == 'x' && shown && back && utf8;
    std::printf("%s\n", ok ? "host ok" : "host FAILED");
    return ok ? 0 : 1;
}
