#pragma once
// One run of the help viewer, from GETHELPMU's entry to its return: the
// colours it was given, the caller's state it gives back, and the topic
// being shown. The page display (SHOWHELP) and the topic menu read and
// change these members, which are the viewer's own; their names are the
// ones the viewer's procedures share.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "help_database/help_record.h"
#include "runtime/runtime.h"
#include "viewer/help_search.h"

namespace tipsmith {

class Table;

struct HelpColours {
    std::string INDEX_BORD;  // palette slot 1: frames, legends, prompts
    std::string INDEX_HEAD;  // slot 2: the menu title
    std::string INDEX_CONT;  // slots 3 and 4: menu items, highlighted item
    std::string HELP_HEAD;   // slot 5: the page title
    std::string HELP_CONT;   // slot 6: page text
    int HELP_BGND = 7;       // slot 7: attribute given to the caller's screen
};

// A view of a topic the reader can come back to with Backspace: its entry
// record, the line on top and the See-also link selected (line, item).
struct TopicVisit {
    long entry = 0;
    int top_line = 1;
    std::optional<std::pair<int, int>> link;
};

class HelpViewer {
    // The topic menu alone, over the table the caller has open as HELP.
    friend int pick_topic(Runtime& rt, int start);

  public:
    HelpViewer(Runtime& rt, const HelpColours& colours, double help_wait, bool help_demo);
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // The viewer's loop; see GETHELPMU.
    void run();

    // The topic menu: the pick list of TOPIC, starting on topic `start`
    // (from 1) when given, else where it was left. Returns the chosen topic,
    // or 0.
    int topic_menu(int start = 0);
    // Shows topic PG (its entry record THISPAGE, heading record PG_START,
    // PG_LEN lines) until Esc or Alt-F1; the help window stays on screen.
    std::string SHOWHELP();

    // Record access to the HELP table, counted: every record the viewer
    // reads goes through go() or skip().
    void go(long rec);
    void skip();
    // TEXT of the current record ("" at end of file or without such a field).
    std::string_view text() const;
    bool at_end() const;
    long recno() const;
    long last_record() const;
    // Makes the entry at `rec` the topic shown (PG, THISPAGE, PG_LEN,
    // PG_START) and moves to its heading record.
    void take_entry(long rec);
    // Whether `rec` is one of the topic entries of the index.
    bool is_entry(long rec) const;
    bool is_heading(std::string_view text) const;

    // Records read through go() and skip() so far.
    long records_read() const { return records_read_; }

    // The topics seen before the one shown, the latest last; kept until
    // help closes.
    const std::vector<TopicVisit>& history() const { return history_; }

  private:
    // SHOWHELP's screen: the page window and its key loop.
    class PageDisplay;

    Runtime& rt;
    std::string INDEX_BORD;
    std::string INDEX_HEAD;
    std::string INDEX_CONT;
    std::string HELP_HEAD;
    std::string HELP_CONT;
    int HELP_BGND;
    double HELP_WAIT;
    bool HELP_DEMO;

    int HELP_AREA = 0;
    int KP_SELECT = 0;
    std::string HELP_SCRN;
    int CHOICE = 0;
    int THISKEY = 0;
    bool SHOW_TOPIC = false;
    int PG = 0;
    long THISPAGE = 0;
    int PG_LEN = 0;
    long PG_START = 0;
    int T = 0, L = 0, B = 0, R = 0;
    std::string SCR_HINDEX;
    int REL_POS = 0;
    bool CAN_DELETE = false;
    long SAVE_REC = 0;

    long records_read_ = 0;

    // How the next page display opens its topic.
    struct Arrival {
        int top_line = 1;
        std::optional<std::pair<int, int>> link;  // the link to select
        bool show_hit = false;                    // hits_[hit_] in view, marked
        bool wrapped = false;                     // the search went round the end
    };
    Arrival arrival_;
    std::vector<TopicVisit> history_;
    std::optional<TopicVisit> left_;  // the view the last page display ended on

    // The search of this run of help: its text (offered again), its hits
    // and the one shown last.
    SearchText search_text_;
    std::vector<SearchHit> hits_;
    std::size_t hit_ = 0;

    // The menu bar's colour (MONO: reverse), which marks a selected link
    // and a search hit.
    std::uint8_t bar_attr() const;
    std::vector<SearchHit> search(const SearchText& text);
    // The topic menu narrowed to the topics that hold the search text, each
    // with its hits; the topic chosen, or 0 for the whole menu again.
    int narrowed_menu();
    void menu_notice(std::string_view first, std::string_view second);
    void menu_prompt();
    // The top line that brings line `line` of a topic into view as Down
    // would: on the last row when it is not on the first page.
    static int top_line_for(int line) { return line <= 12 ? 1 : line - 11; }

    void give_back();
    int context_topic();
    int editor_topic();

    Table* help_ = nullptr;
    HelpFields fields_;
    bool screen_taken_ = false;
    Console::KeyProc kept_f1_;
};

// GETHELPMU with its arguments: the colours, the seconds an end-of-topics
// notice stays, and whether the program's own help is shown.
void GETHELPMU(Runtime& rt, const std::string& INDEX_BORD, const std::string& INDEX_HEAD,
               const std::string& INDEX_CONT, const std::string& HELP_HEAD,
               const std::string& HELP_CONT, int HELP_BGND, double HELP_WAIT, bool HELP_DEMO);

}  // namespace tipsmith
