#include "helpdb/compiler.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cells/cell_string.h"
#include "help_database/cell_ops.h"
#include "help_database/heading_rule.h"
#include "help_database/help_dat.h"
#include "help_database/help_sync.h"
#include "help_database/index_record.h"
#include "help_database/retag.h"
#include "helpdb/help_text_checks.h"
#include "helpdb/help_text_reader.h"
#include "helpdb/hue_code.h"
#include "helpdb/scratch_tables.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/generations.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {

namespace {

constexpr int kWorkText = 80;  // the index and line column of the compiler's work table
constexpr long kProgressStep = 512;

std::string rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Columns [from, from + n) of a line, as far as the line reaches (the rest
// are blanks).
std::string_view columns(std::string_view line, std::size_t from, std::size_t n) {
    return from < line.size() ? line.substr(from, n) : std::string_view();
}

// HELP.TXT as read, with what the index limits need to know. Lines past what
// can fit are counted, not kept.
struct HelpText {
    HelpText(const std::string& path, Charset charset) : reader(path, charset) {}

    HelpTextReader reader;               // holds the bytes the lines view
    std::vector<std::string_view> kept;  // each at most 150 columns
    long lines = 0;
    long topics = 0;
    long topic_over_limit_line = 0;  // heading of topic 1000
    long long_topic_line = 0;        // heading of the first topic over 9999 lines

    std::string_view line(long i) const { return kept[static_cast<std::size_t>(i)]; }
};

// Whether columns 73 to 150 of a line that reaches past column 72 are codes
// as the rewrite writes them: print codes of blanks and "/", and a colour
// code of whole runs (an attribute, then a count of 1 to 72) that covers at
// most the 72 cells, or is cut at 36 runs.
bool holds_codes(std::string_view line) {
    for (char c : columns(line, kPrintcodesColumn, kPrintcodesWidth))
        if (c != ' ' && c != '/') return false;
    std::string_view hue = columns(line, kHueColumn, kHueWidth);
    while (!hue.empty() && hue.back() == ' ') hue.remove_suffix(1);
    if (hue.size() % 2 != 0) return false;
    int cells = 0;
    for (std::size_t i = 1; i < hue.size(); i += 2) {
        const int count = static_cast<unsigned char>(hue[i]) - 32;
        if (count < 1 || count > kLineCells) return false;
        cells += count;
    }
    return cells <= kLineCells;
}

// `checks`, when given, hears of every line.
void read_help_text(HelpText& t, std::vector<ReadNotice>& past_72, HelpTextChecks* checks) {
    t.kept.reserve(4096);
    std::string_view line;
    long topic_start = 0;
    long topic_length = 0;
    while (t.reader.next(line)) {
        ++t.lines;
        if (t.lines <= kIndexNumberLimit) t.kept.push_back(line);
        if (line.size() > static_cast<std::size_t>(kLineCells) && !holds_codes(line))
            past_72.push_back({t.lines, ReadNotice::kTextInCodes});
        if (checks != nullptr) checks->line(t.lines, line.substr(0, kLineCells));
        if (is_topic_line(line)) {
            ++t.topics;
            if (t.topics == kTopicLimit + 1) t.topic_over_limit_line = t.lines;
            topic_start = t.lines;
            topic_length = 0;
        } else if (topic_start > 0 && ++topic_length == kIndexNumberLimit + 1 &&
                   t.long_topic_line == 0) {
            t.long_topic_line = topic_start;
        }
    }
}

// Why the text cannot be compiled, or "".
std::string refusal(const HelpText& t) {
    if (t.topic_over_limit_line > 0)
        return "Over 999 topics: topic 1000 is HELP.TXT line " +
               std::to_string(t.topic_over_limit_line);
    if (t.long_topic_line > 0)
        return "Topic at HELP.TXT line " + std::to_string(t.long_topic_line) +
               " has over 9999 lines";
    const long room = page_list_length(t.topics) + t.topics;
    // The page list also holds the record after the last one.
    const long last_number = room + t.lines + (t.topics > 0 ? 1 : 0);
    if (last_number > kIndexNumberLimit) {
        long line = kIndexNumberLimit - room + 1;
        if (line > t.lines) line = t.lines;
        return "Record numbers over 9999 from HELP.TXT line " + std::to_string(line);
    }
    return "";
}

// The index records, as the compiler's work table holds them (80 columns).
std::vector<std::string> index_records(const HelpText& t) {
    const long room = page_list_length(t.topics) + t.topics;
    const long last_record = room + t.lines;
    std::vector<std::string> topic;
    topic.reserve(static_cast<std::size_t>(t.topics));
    std::vector<long> ends;
    long i = 0;
    while (i < t.lines && !is_topic_line(t.line(i).substr(0, kLineCells))) ++i;
    long pg = 0;
    while (i < t.lines) {
        std::string text(t.line(i).substr(0, kLineCells));
        text.resize(kWorkText, ' ');
        const long heading = room + 1 + i;
        std::string keys = rtrim(std::string_view(text).substr(38));
        long length = 0;
        ++i;
        while (i < t.lines && !is_topic_line(t.line(i).substr(0, kLineCells))) {
            ++length;
            ++i;
        }
        ++pg;
        topic.push_back(topic_entry_text(text.substr(3, 35), heading, pg, length, keys));
        ends.push_back(i < t.lines ? room + 1 + i : last_record + 1);
    }
    std::vector<std::string> records = page_list(t.topics, ends);
    for (std::string& entry : topic) records.push_back(std::move(entry));
    for (std::string& r : records) r.resize(kWorkText, ' ');
    return records;
}

class HelpDatWriter {
  public:
    // The new table is built guarded beside `path`, which the caller holds
    // when it exists.
    // A text written while another help-body attribute was in force
    // spells that attribute out where a line is partly painted
    // (`text_body`): those cells take `def_attr`, as the re-tag gives them
    // in the database.
    HelpDatWriter(const std::string& path, std::uint8_t def_attr,
                  std::optional<std::uint8_t> text_body)
        : out_(DbfFile::build_beside_held(path, help_dat_fields())),
          def_attr_(def_attr),
          old_body_(text_body && *text_body != def_attr ? static_cast<char>(*text_body) : '\0'),
          rec_(kHelpDatRecord, ' ') {
        out_.put_header_byte(out_.header_length() - 2, '\0');
    }

    // A record before the first heading: the text as it stands.
    void plain(std::string_view text, std::string_view printcodes) {
        start(printcodes);
        text = text.substr(0, kHelpTextField);
        std::copy(text.begin(), text.end(), rec_.begin() + 1);
        out_.append(rec_);
    }
    // A help line: PUSHATTR(text, 72, DECRYPTHUE(hue)), the first 72
    // characters (blanks where the line is short) each followed by its
    // attribute, ending (as PUSHATTR does) before a zero byte.
    void cells(std::string_view text, std::string_view printcodes, std::string_view hue) {
        start(printcodes);
        char line[kLineCells];
        const std::size_t n = std::min<std::size_t>(text.size(), kLineCells);
        std::copy_n(text.data(), n, line);
        std::fill(line + n, line + kLineCells, ' ');
        char hues[kLineCells];
        decode_hue(hue, def_attr_, hues);
        if (old_body_ != '\0') std::replace(hues, hues + kLineCells, old_body_, char(def_attr_));
        char* cell = rec_.data() + 1;
        if (std::find(hues, hues + kLineCells, '\0') == hues + kLineCells &&
            std::find(line, line + kLineCells, '\0') == line + kLineCells) {
            weave_cells(std::span<char>(cell, kHelpTextField), std::string_view(line, kLineCells),
                        std::string_view(hues, kLineCells));
        } else {
            const std::string pushed = PUSHATTR(std::string_view(line, kLineCells), kLineCells,
                                                std::string_view(hues, kLineCells));
            std::copy(pushed.begin(), pushed.end(), cell);
        }
        out_.append(rec_);
    }
    DbfFile& table() { return out_; }

  private:
    void start(std::string_view printcodes) {
        std::fill(rec_.begin(), rec_.end(), ' ');
        printcodes = printcodes.substr(0, kPrintcodesWidth);
        std::copy(printcodes.begin(), printcodes.end(), rec_.begin() + 1 + kHelpTextField);
    }

    DbfFile out_;
    std::uint8_t def_attr_;
    char old_body_;  // 0: none to change (attribute 0 is never a body colour)
    std::string rec_;
};

}  // namespace

std::string MAKEHELP(Runtime& rt, const Progress& progress, TextReading* reading,
                     std::string* kept) {
    ProcScope proc(rt, "MAKEHELP");
    rt.areas.close_all();
    const std::string& hpath = rt.settings.HPATH;
    HelpText text(resolve_path(hpath + "help.txt"), rt.settings.CHARSET);
    std::vector<ReadNotice> past_72;
    HelpTextChecks checks;
    read_help_text(text, past_72, reading != nullptr ? &checks : nullptr);
    if (reading != nullptr) {
        *reading = text.reader.reading();
        reading->notices.insert(reading->notices.end(), past_72.begin(), past_72.end());
        const std::vector<ReadNotice> mistakes = checks.notices();
        reading->notices.insert(reading->notices.end(), mistakes.begin(), mistakes.end());
        std::stable_sort(reading->notices.begin(), reading->notices.end(),
                         [](const ReadNotice& a, const ReadNotice& b) { return a.line < b.line; });
        reading->no_topic = text.topics == 0;
    }
    if (std::string why = refusal(text); !why.empty()) return why;

    std::vector<std::string> index = index_records(text);
    const long total = static_cast<long>(index.size()) + text.lines;
    const std::string blank_codes(kPrintcodesWidth, ' ');
    const std::string blank_hue(kHueWidth, ' ');

    // Records before the first one whose text begins with "#$$" are plain
    // text; from there on every record is a cell string.
    bool coloured = false;
    const std::string dat_path = resolve_path(hpath + "HELP.DAT");
    tables::HeldFile old;
    if (FILE(dat_path)) old = tables::HeldFile(dat_path, "CREATE");
    const std::optional<HelpSync> sync = read_help_sync(hpath);
    HelpDatWriter out(dat_path, rt.display.DEF_ATTR,
                      sync ? sync->text_body : std::optional<std::uint8_t>());
    long done = 0;
    auto tick = [&] {
        if (progress && (++done % kProgressStep == 0 || done == total)) progress(done, total);
    };
    for (const std::string& r : index) {
        coloured = coloured || is_heading_line(r);
        if (coloured)
            out.cells(r, blank_codes, blank_hue);
        else
            out.plain(r, blank_codes);
        tick();
    }
    for (long i = 0; i < text.lines; ++i) {
        std::string_view line = text.line(i);
        std::string_view t = columns(line, 0, kLineCells);
        std::string_view codes = columns(line, kPrintcodesColumn, kPrintcodesWidth);
        coloured = coloured || is_heading_line(t);
        if (coloured)
            out.cells(t, codes, columns(line, kHueColumn, kHueWidth));
        else
            out.plain(t, codes);
        tick();
    }
    // Loading the palette re-tags a database whose first heading is
    // coloured; the new one is put in place re-tagged already.
    retag_table(rt, out.table(), true);
    // Written out first: a disk too full for the new database fails here,
    // before a generation is made.
    out.table().flush();
    std::string generation = tables::keep_generation(dat_path);
    // Until the caller records the new pair, nothing is known: a run killed
    // in between leaves no record that the new database would contradict.
    forget_help_sync(hpath);
    out.table().commit();
    if (kept != nullptr) *kept = std::move(generation);

    erase_scratch_tables(rt, {"helptmp1.dbf", "helptmp2.dbf", "helptemp.dbf", "helpshel.dbf"});
    rt.areas.select_free();
    rt.areas.adopt(std::move(out.table()), "HELP");
    return "";
}

}  // namespace tipsmith
