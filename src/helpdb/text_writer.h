#pragma once
// The help text writer: HELP.TXT written anew from HELP.DAT, one 150-column
// line (text, print codes, hue code) per help line, the previous text kept
// as help.bak.
#include <string>
#include <vector>

#include "helpdb/compiler.h"
#include "platform/tables/dbf_file.h"
#include "runtime/runtime.h"

namespace tipsmith {

// A line of the new HELP.TXT that does not carry all of its help line.
struct LineNotice {
    enum Kind {
        kColoursCut,      // more than 36 colour runs: the cells past run 36 come back in DEF_ATTR
        kAttributeMoved,  // attribute 0 or 10 written as 128 or 138
        kCharacterMoved,  // character 0, 10, 13 or 26 written as a blank, 8, 14 or 16
                          // (in UTF-8, only 0: the others are written as their glyphs)
    };
    long line = 0;  // in the new HELP.TXT, from 1
    Kind kind = kColoursCut;
    int runs = 0;  // kColoursCut: the runs the line has
};

struct RewriteResult {
    long lines = 0;  // lines written
    std::vector<LineNotice> notices;
    bool utf8 = false;  // HELP.TXT written in UTF-8
    // Lines before the first topic heading, which the new text leaves out
    // (they stay in help.bak).
    long left_out = 0;
    // The generation the replaced HELP.TXT was kept as; "" when there was none.
    std::string kept;
};

// Writes HPATH + "help.txt" from HPATH + "help.dat": every record from the
// first one that begins with HEAD_TAG to the last. `progress` hears of it
// with (0, records to go through) before the first record, (lines written,
// records) after every line, and once more with the same count after the
// last line (deleted records are counted in the total but written as no
// line, so the last count may stay below it). The new text is built and
// synced beside the old one; only then does help.bak become the old text and
// HELP.TXT the new, each by a rename, so a failure (or a crash) leaves
// HELP.TXT the complete old or the complete new text and help.bak the
// previous backup or the old text. HELP.DAT is held for exclusive use from
// start to end, so no other run changes it or the text meanwhile. Scratch
// tables helptemp (and helpshel, unless helptemp was a leftover) are erased.
// Failures throw SystemError for the error handlers.
//
// HELP.TXT is written in the character set CHARSET= names when it is UTF8
// or CP437; under AUTO in that of the existing HELP.TXT, except that a text
// of plain ASCII (or none) is written in UTF-8 when the user's locale is
// UTF-8 (Settings::utf8_locale, file_text_form). A UTF-8 text keeps its byte-order mark.
RewriteResult write_help_text(Runtime& rt, const Progress& progress = {});
// The same from `db`, the help database already open (and held) by the
// caller, which stays open.
RewriteResult write_help_text(Runtime& rt, DbfFile& db, const Progress& progress = {});

// Throws SystemError (Undef, "variable not found", naming the field) when
// `db` lacks TEXT or PRINTCODES, the fields the text is written from; a
// caller that changes HELP.DAT before writing the text checks first.
void check_help_fields(const DbfFile& db);

// One notice as a sentence for a log or stderr, e.g.
// "HELP.TXT line 12: 41 colour runs, the colours after run 36 are lost".
std::string describe(const LineNotice& notice);
// The notices of a run summed up in at most `width` characters for the
// status line: "" when there are none.
std::string status_summary(const RewriteResult& result, int width = 59);

// The same for the lines a compile read characters of as "?", e.g.
// "HELP.TXT line 7: characters not in code page 437, read as \"?\"".
std::string describe(const ReadNotice& notice);
std::string status_summary(const TextReading& reading, int width = 59);

}  // namespace tipsmith
