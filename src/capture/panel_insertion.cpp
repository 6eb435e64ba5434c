/*
 * Turns a placed panel into help lines, renumbers a copy of the index records for them, and only
 * when that succeeds rewrites HELP.DAT. The rewrite goes through Table::rebuild in this order: the
 * records before the insertion point, with the index records given their renumbered TEXT, then the
 * new lines, then the rest of the records unchanged. How many leading records form the index is
 * read from the counts in record 1.
 */
#include "capture/panel_insertion.h"

#include <algorithm>
#include <cstdint>

#include "help_database/cell_ops.h"
#include "help_database/help_dat.h"
#include "help_database/help_record.h"
#include "help_database/index_record.h"
#include "platform/tables/generations.h"
#include "platform/tables/number_text.h"
#include "platform/tables/table.h"

namespace tipsmith {

namespace {

// The cells in one help line's TEXT field, at two bytes each.
constexpr int kCells = kHelpTextField / 2;

struct Counts {
    int NO_PAGES;
    int NO_TOPICS;
    int ST_REC;
};

Counts counts(std::string_view first) {
    const IndexCounts read = read_index_counts(first);
    // ST_REC is the number of records the page list takes up. A negative page count gives 0, which
    // renumber_index then refuses as damage.
    const int ST_REC = read.NO_PAGES < 0 ? 0 : static_cast<int>(page_list_length(read.NO_PAGES));
    return {read.NO_PAGES, read.NO_TOPICS, ST_REC};
}

void put_number(std::string& text, int pos, long n) {
    // pos is counted from 1, so the four characters of STR(n, 4) cover bytes pos-1 to pos+2. The
    // text is first lengthened with blanks if it is too short to hold them.
    if (text.size() < static_cast<std::size_t>(pos + 3)) text.resize(pos + 3, ' ');
    text.replace(static_cast<std::size_t>(pos - 1), 4, STR(n, 4));
}

}  // namespace

std::vector<std::string> panel_lines(const PanelInsertion& p, std::uint8_t DEF_ATTR) {
    const std::string blank = blank_cells(1, static_cast<char>(DEF_ATTR));
    const std::string blank_line = blank_cells(kCells, static_cast<char>(DEF_ATTR));

    // TMARG blank lines go first; a negative margin counts as 0.
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(0, p.TMARG)), blank_line);
    // LMARG 5 gives 4 blank cells, or 8 bytes, in front of each row.
    const std::size_t lead = static_cast<std::size_t>(std::max(0, p.LMARG - 1));
    for (const std::string& row : p.BH_SAVE) {
        std::string line;
        for (std::size_t i = 0; i < lead && line.size() < kHelpTextField; ++i) line += blank;
        const std::size_t first_cell = line.size();
        // An odd trailing byte is dropped so that the characters and attributes stay in pairs.
        line += row.substr(0, row.size() & ~std::size_t{1});
        // Cells past the field are cut off. With a 72-cell line, LMARG 5 and a 70-cell row give 74
        // cells, so the row's last two cells are lost.
        line.resize(std::min<std::size_t>(line.size(), kHelpTextField));
        // A captured cell of attribute 0 (black on black) would end the help
        // line's cell string there: it takes the default attribute.
        for (std::size_t a = first_cell + 1; a < line.size(); a += 2)
            if (line[a] == '\0') line[a] = static_cast<char>(DEF_ATTR);
        while (line.size() < kHelpTextField) line += blank;
        lines.push_back(std::move(line));
    }
    // The BMARG blank lines go last, after the panel rows.
    lines.insert(lines.end(), static_cast<std::size_t>(std::max(0, p.BMARG)), blank_line);
    return lines;
}

InsertionResult renumber_index(std::vector<std::string>& index, long SAVE_REC, long TOT_DEPTH) {
    // Every refusal carries SAVE_REC unchanged, so the caller has a record to go back to.
    const InsertionResult damaged{"The help index is damaged: nothing inserted", SAVE_REC, {}};
    if (index.empty()) return damaged;
    const Counts c = counts(index[0]);
    // Both counts must be at least 1, and the records given must cover the whole page list and all
    // the topic entries.
    if (c.ST_REC < 1 || c.NO_TOPICS < 1 ||
        index.size() < static_cast<std::size_t>(c.ST_REC + c.NO_TOPICS))
        return damaged;

    // All changes are made to a copy. `index` is replaced only after the last check, so every
    // refusal leaves it as it was.
    std::vector<std::string> out = index;
    long highest = 0;
    // Each number is increased in place, and the largest result is kept so the limit can be
    // checked once at the end.
    auto grow = [&](std::string& text, int pos, long by) {
        long n = index_number(text, pos, 4) + by;
        highest = std::max(highest, n);
        put_number(text, pos, n);
    };

    // The page-list slots are walked until one falls outside the page-list records. Only the
    // numbers at or past SAVE_REC grow, because those are the lines that move down.
    for (int k = 0; k < c.NO_PAGES; ++k) {
        const PageSlot s = page_slot(k);
        if (s.record >= static_cast<std::size_t>(c.ST_REC)) break;
        if (index_number(out[s.record], s.pos, 4) >= SAVE_REC)
            grow(out[s.record], s.pos, TOT_DEPTH);
    }

    auto entry = [&](int i) -> std::string& { return out[static_cast<std::size_t>(c.ST_REC + i)]; };
    // Lines in front of, or on, the first topic's heading would belong to no topic, so they are
    // refused.
    if (SAVE_REC <= read_topic_entry(entry(0)).heading)
        return {"No lines can go in front of the first topic", SAVE_REC, {}};
    int first_after = 0;  // the first topic that starts at or after SAVE_REC
    // The first topic's heading is below SAVE_REC, so first_after is at least 1 and first_after -
    // 1 is always a topic.
    while (first_after < c.NO_TOPICS && read_topic_entry(entry(first_after)).heading < SAVE_REC)
        ++first_after;
    // The topic before it holds the new lines, as the page list counts them;
    // a heading the lines go in front of moves down with its topic.
    grow(entry(first_after - 1), 43, TOT_DEPTH);
    long back_to = SAVE_REC;
    // Example with headings 10, 40 and 70 and SAVE_REC 50: first_after is 2, topic 1 grows at
    // position 43, topic 2's number at 36 becomes 70 + TOT_DEPTH, and the editor goes back to 50.
    // With SAVE_REC 80 instead, first_after equals NO_TOPICS and the editor goes back to 70.
    if (first_after == c.NO_TOPICS) back_to = read_topic_entry(entry(c.NO_TOPICS - 1)).heading;
    for (int i = first_after; i < c.NO_TOPICS; ++i) grow(entry(i), 36, TOT_DEPTH);

    // The limit is checked only after every number has grown, so a refusal can come from any one
    // of them.
    if (highest > kIndexNumberLimit)
        return {"The index would pass " + std::to_string(kIndexNumberLimit) + ": nothing inserted",
                SAVE_REC, {}};
    index = std::move(out);
    return {"", back_to, {}};
}

InsertionResult insert_panel(Table& help, const PanelInsertion& p, std::uint8_t DEF_ATTR) {
    const long last = help.LASTREC();
    // HOLD_REC 120 with TMARG 2 puts the lines in front of record 122. HOLD_REC 199 with TMARG 3
    // and 200 records gives 202, which is clamped to 201, so the lines are appended.
    const long SAVE_REC = std::clamp<long>(p.HOLD_REC + std::max(0, p.TMARG), 1, last + 1);
    const InsertionResult damaged{"The help index is damaged: nothing inserted", SAVE_REC, {}};
    const HelpFields fields(help);
    // A table without a TEXT field, or without records, has no index to renumber.
    if (!fields.has_text() || last < 1) return damaged;

    help.GOTO(1);
    const Counts c = counts(fields.current(help).text);
    // The index can never be counted past the table's last record.
    const long n_index = std::min<long>(last, std::max(0, c.ST_REC) + std::max(0, c.NO_TOPICS));
    // Lines are never put in among the index records.
    if (SAVE_REC <= n_index) return damaged;
    std::vector<std::string> index;
    for (long r = 1; r <= n_index; ++r) {
        help.GOTO(r);
        index.emplace_back(fields.current(help).text);
    }
    const std::vector<std::string> lines = panel_lines(p, DEF_ATTR);
    InsertionResult result = renumber_index(index, SAVE_REC, static_cast<long>(lines.size()));
    // On a refusal the table is left untouched and the record pointer goes back to the working
    // line.
    if (!result.refusal.empty()) {
        help.GOTO(p.HOLD_REC);
        return result;
    }

    const auto text_at = static_cast<std::size_t>(fields.text_offset());
    const auto text_len = static_cast<std::size_t>(fields.text_length());
    // The new table is written from the old one, one record at a time. Records past the index but
    // before SAVE_REC are copied as they stand.
    help.rebuild([&](DbfFile& old, DbfFile& into) {
        for (long r = 1; r < SAVE_REC; ++r) {
            std::string_view rec = old.read(static_cast<std::uint32_t>(r));
            if (r > n_index) {
                into.append(rec);
                continue;
            }
            std::string renumbered(rec);
            renumbered.replace(text_at, text_len, index[static_cast<std::size_t>(r - 1)]);
            into.append(renumbered);
        }
        // One blank record is reused for every new line. Only its TEXT bytes are replaced each
        // time, so every other field keeps the blank record's values.
        std::string rec = into.blank_record();
        for (const std::string& line : lines) {
            rec.replace(text_at, std::min(text_len, line.size()), line, 0, text_len);
            into.append(rec);
        }
        // These records follow the new lines, so each now sits lines.size() records further down.
        for (long r = SAVE_REC; r <= last; ++r)
            into.append(old.read(static_cast<std::uint32_t>(r)));
        // Last, once the new table is written out, so that a failure leaves
        // nothing behind.
        into.flush();
        // The name of the kept generation is returned to the caller in result.kept.
        result.kept = tables::keep_generation(old.path());
    });
    // After success this is back_to from renumber_index; it is either the first line inserted or
    // the last topic's heading.
    help.GOTO(result.SAVE_REC);
    return result;
}

}  // namespace tipsmith
