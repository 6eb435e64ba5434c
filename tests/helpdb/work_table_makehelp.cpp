/*
 * Builds HELP.DAT from help.txt through work tables made with the table layer's commands. A
 * structure table, helpshel, gets the fields Text, Printcodes and Hue; helptmp1 (Text 80) and
 * helptmp2 (Text 72) are created from it, then HELP.DAT from it with Text 144 and no Hue. The text
 * is read into helptmp2 to count topics, and helptmp1 gets blank index records followed by that
 * text; the index and topic list are written into the blanks. Records are then copied into
 * HELP.DAT, with colours folded into the text from the first heading on, and the work tables are
 * deleted.
 */
#include "work_table_makehelp.h"

#include <string>
#include <vector>

#include "cells/cell_string.h"
#include "help_database/help_dat.h"
#include "helpdb/hue_code.h"
#include "platform/tables/file_names.h"
#include "platform/tables/number_text.h"
#include "platform/tables/work_areas.h"

namespace tipsmith::testing {

namespace {

// True for any record with "$$" in columns 2 and 3, so a topic start is found whatever its first
// character.
bool dollars_at_2(const Table& t) {
    return t.field("TEXT").substr(1, 2) == "$$";
}
bool heading(const Table& t) {
    return t.field("TEXT").starts_with("#$$");
}

void add_row(Table& t, const char* name, double len) {
    t.APPEND_BLANK();
    t.REPLACE("FIELD_NAME", name);
    t.REPLACE("FIELD_TYPE", "C");
    t.REPLACE("FIELD_LEN", len);
    t.REPLACE("FIELD_DEC", 0.0);
}

// Changes the length of the first field, Text, in the structure table so the next table made from
// it gets that width.
void set_first_length(WorkAreas& a, const std::string& shel, double len) {
    a.USE(shel);
    a.current().GO_TOP();
    a.current().REPLACE("FIELD_LEN", len);
    a.close_all();
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void work_table_makehelp(Runtime& rt) {
    WorkAreas& a = rt.areas;
    const std::string h = rt.settings.HPATH;
    const std::string shel = h + "helpshel.dbf", tmp1 = h + "helptmp1.dbf",
                      tmp2 = h + "helptmp2.dbf";

    a.close();
    a.create_structure(shel);
    add_row(a.current(), "Text", 72);
    add_row(a.current(), "Printcodes", 6);
    add_row(a.current(), "Hue", 72);
    a.close_all();

    set_first_length(a, shel, 80);
    a.create_from(tmp1, shel);
    a.close_all();
    set_first_length(a, shel, 72);
    a.create_from(tmp2, shel);
    a.close_all();

    // HELP.DAT's Text becomes 144 wide and record 3, the Hue field, is removed before the table is
    // made.
    a.USE(shel);
    Table& s = a.current();
    s.GO_TOP();
    s.REPLACE("FIELD_LEN", 144.0);
    s.GOTO(3);
    s.DELETE();
    s.PACK();
    a.close_all();
    a.create_from(h + "HELP.DAT", shel);
    a.close_all();

    a.select_free();
    a.USE(tmp2);
    a.current().append_from_text(h + "help.txt");
    const long no_topics = a.current().COUNT(dollars_at_2);
    // Each topic counts as one page here.
    const long no_pages = no_topics;
    a.close();

    a.select_free();
    a.USE(tmp1);
    Table& t1 = a.current();
    // Blank records are reserved for the index: for 2 topics, 2 + 4 / 19 + 1 = 3 blanks, one for
    // the page string and one per topic line.
    for (long i = 0; i < no_topics + (no_pages + 2) / 19 + 1; ++i) t1.APPEND_BLANK();
    t1.append_from(tmp2);

    // The page string starts with the page and topic counts, 4 columns each; every topic then adds
    // the record where its scan stopped.
    std::string pg_str = STR(no_pages, 4) + STR(no_topics, 4);
    long pg = 0;
    std::vector<std::string> topic;
    t1.LOCATE(dollars_at_2);
    while (!t1.eof()) {
        std::string text = t1.field("TEXT");
        // The 35 columns after "#$$" plus the heading's record number; keys are whatever follows
        // column 38, right-trimmed.
        std::string name = text.substr(3, 35) + STR(t1.RECNO(), 4);
        std::string keys = rtrim(text.substr(38));
        long length = 0;
        t1.SKIP();
        // Counts the lines up to the next "$$" record or the end of the table.
        while (!t1.eof() && !dollars_at_2(t1)) {
            ++length;
            t1.SKIP();
        }
        ++pg;
        topic.push_back(name + STR(pg, 3) + STR(length, 4) + keys);
        pg_str += STR(t1.RECNO(), 4);
    }
    // The page string is split into 76-column records; for 2 topics it is 8 + 2 * 4 = 16
    // characters, so y is 1.
    const long y = static_cast<long>(pg_str.size()) / 76 + 1;
    for (long x = 1; x <= y; ++x) {
        t1.GOTO(x);
        std::size_t from = static_cast<std::size_t>(76 * (x - 1));
        t1.REPLACE("TEXT", from < pg_str.size() ? pg_str.substr(from, 76) : "");
    }
    // The topic lines fill the records directly after the page string.
    for (long z = y + 1; z <= no_topics + y; ++z) {
        t1.GOTO(z);
        t1.REPLACE("TEXT", topic[static_cast<std::size_t>(z - y - 1)]);
    }
    a.close();

    a.select_free();
    a.USE(h + "HELP.DAT", "HELP");
    Table& help = a.current();
    const int help_area = a.SELECT();
    a.select_free();
    a.USE(tmp1, "HELPTMP1");
    Table& src = a.current();
    // Records before the first heading, the index, are copied without colour.
    for (src.GO_TOP(); !src.eof() && !heading(src); src.SKIP()) {
        help.APPEND_BLANK();
        help.REPLACE("TEXT", src.field("TEXT"));
        help.REPLACE("PRINTCODES", src.field("PRINTCODES"));
    }
    src.LOCATE(heading);
    for (; !src.eof(); src.SKIP()) {
        help.APPEND_BLANK();
        // Each line's Hue field is decoded against the display default and passed with the text to
        // PUSHATTR, whose result fills the 144-column TEXT.
        std::string hues = DECRYPTHUE(src.field("HUE"), rt.display.DEF_ATTR);
        help.REPLACE("TEXT", PUSHATTR(src.field("TEXT"), 72, hues));
        help.REPLACE("PRINTCODES", src.field("PRINTCODES"));
    }
    a.close();
    // Only helptmp1 is closed; HELP stays open and its area is selected again.
    a.select(help_area);
    for (const char* name : {"helptmp1.dbf", "helptmp2.dbf", "helptemp.dbf", "helpshel.dbf"})
        if (FILE(h + name)) erase_file(h + name);
}

}  // namespace tipsmith::testing
