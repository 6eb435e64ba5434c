#include "helpdb/text_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <cerrno>
#include <string_view>

#include "help_database/cell_ops.h"
#include "help_database/first_heading.h"
#include "help_database/help_dat.h"
#include "help_database/help_record.h"
#include "help_database/index_record.h"
#include "helpdb/help_text_charset.h"
#include "helpdb/help_text_reader.h"
#include "helpdb/hue_code.h"
#include "helpdb/scratch_tables.h"
#include "platform/system_error.h"
#include "platform/tables/beside_file.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"
#include "platform/tables/generations.h"
#include "platform/tables/work_areas.h"

namespace tipsmith {

namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;

// Whether both names are one file: a run killed between making the old text
// the backup and putting the new text in place leaves them so.
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The new text, written to a file beside the old one until install().
class BesideText {
  public:
    explicit BesideText(std::string target) : target_(std::move(target)) {
        fd_ = tables::create_beside(target_, temp_);
        buf_.reserve(kFlushBytes + 256);
    }
    ~BesideText() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temp_.c_str());
        }
    }
    BesideText(const BesideText&) = delete;
    BesideText& operator=(const BesideText&) = delete;

    void add(std::string_view bytes) {
        buf_ += bytes;
        if (buf_.size() >= kFlushBytes) flush();
    }
    // Syncs the new text and renames it to the target, first giving the
    // file the target names now (if any) the name `backup`, so that at every
    // instant the target is the complete old or the complete new text and
    // `backup` the complete previous backup or the old text.
    // Returns the generation the old text is kept as ("" when there was none).
    std::string install(const std::string& backup) {
        flush();
        if (::fsync(fd_) != 0) tables::throw_write_error(target_, errno);
        // The one step that can be refused for want of room or rights comes
        // first, while nothing has changed.
        std::string kept = tables::keep_generation(target_);
        if (!backup.empty() && FILE(target_) && !same_file(target_, backup)) {
            std::string link_path;
            int old = tables::link_beside(target_, backup, link_path);
            try {
                tables::install_beside(old, link_path, backup);
            } catch (...) {
                ::close(old);
                throw;
            }
            ::close(old);
        }
        const int fd = std::exchange(fd_, -1);
        try {
            tables::install_beside(fd, temp_, target_);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0) tables::throw_write_error(target_, errno);
        return kept;
    }

  private:
    void flush() {
        std::size_t done = 0;
        while (done < buf_.size()) {
            ssize_t n = ::write(fd_, buf_.data() + done, buf_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) tables::throw_write_error(target_, n < 0 ? errno : ENOSPC);
            done += static_cast<std::size_t>(n);
        }
        buf_.clear();
    }

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string buf_;
};

// Characters a text line cannot hold: the import skips NUL, ends a line at
// CR or LF and the file at byte 26. Each is written as a look-alike. In
// UTF-8 only NUL is: the glyphs of the others read back as they are.
char printable(char c, bool& moved, bool utf8) {
    if (utf8 && c != 0) return c;
    switch (c) {
        case 0:
            moved = true;
            return ' ';
        case 10:
            moved = true;
            return 8;
        case 13:
            moved = true;
            return 14;
        case 26:
            moved = true;
            return 16;
        default:
            return c;
    }
}

// Whether the attributes after the first `runs` runs of the line (its first
// `n` cells, the rest DEF_ATTR) are all DEF_ATTR.
bool rest_is_default(const char* hues, int n, int runs, std::uint8_t def_attr) {
    int i = 0;
    for (int run = 0; run < runs && i < n; ++run) {
        const char a = hues[i];
        while (i < n && hues[i] == a) ++i;
    }
    for (; i < n; ++i)
        if (static_cast<std::uint8_t>(hues[i]) != def_attr) return false;
    return true;
}

}  // namespace

void check_help_fields(const DbfFile& db) {
    HelpFields(db).require_both(db);
}

RewriteResult write_help_text(Runtime& rt, const Progress& progress) {
    DbfFile db = DbfFile::open(resolve_path(rt.settings.HPATH + "help.dat"));
    RewriteResult result = write_help_text(rt, db, progress);
    db.close();
    return result;
}

RewriteResult write_help_text(Runtime& rt, DbfFile& db, const Progress& progress) {
    const std::string& hpath = rt.settings.HPATH;
    const bool had_helptemp = FILE(hpath + "helptemp.dbf");
    const HelpFields fields(db);
    fields.require_both(db);
    const bool skip_deleted = rt.areas.deleted_hidden();
    const std::uint8_t def_attr = rt.display.DEF_ATTR;

    const long count = db.record_count();
    const long first = first_heading(db, fields, skip_deleted, rt.display.HEAD_TAG);
    const long total = first > 0 ? count - first + 1 : 0;
    RewriteResult result;
    if (first > 1) {
        // Record 1 holds the numbers of pages and topics; the page list and
        // the topic entries come before the lines that precede the first heading.
        const std::string numbers(fields.read(db.read(1)).text.substr(0, 8));
        const long pages = std::atol(numbers.substr(0, 4).c_str());
        const long topics = std::atol(numbers.substr(4, 4).c_str());
        result.left_out = std::max(0L, first - 1 - (page_list_length(pages) + topics));
    }
    if (progress) progress(0, total);

    const std::string txt_path = resolve_path(hpath + "HELP.TXT");
    const TextForm form = file_text_form(txt_path, rt.settings.CHARSET, rt.settings.utf8_locale);
    BesideText out(txt_path);
    result.utf8 = form.utf8;
    if (form.bom) out.add(kUtf8Bom);
    std::string encoded;
    std::string line(kHelpTextLine + 2, ' ');
    line[kHelpTextLine] = '\r';
    line[kHelpTextLine + 1] = '\n';
    std::string hue;
    std::string chars;
    std::string hues;
    for (long r = first; first > 0 && r <= count; ++r) {
        const HelpRecord rec = fields.read(db.read(static_cast<std::uint32_t>(r)));
        if (skip_deleted && rec.deleted) continue;
        ++result.lines;
        if (progress) progress(result.lines, total);

        std::string_view cells = rec.text.substr(0, kHelpTextField);
        cells = cells.substr(0, cells.size() & ~std::size_t{1});
        pull_characters(cells, chars);
        pull_attributes(cells, hues);
        const int n = static_cast<int>(hues.size());
        bool char_moved = false;
        for (int i = 0; i < n; ++i) line[i] = printable(chars[i], char_moved, form.utf8);
        std::fill(line.begin() + n, line.begin() + kLineCells, ' ');
        std::string_view pc = rec.printcodes.substr(0, kPrintcodesWidth);
        std::copy(pc.begin(), pc.end(), line.begin() + kPrintcodesColumn);
        std::fill(line.begin() + kPrintcodesColumn + pc.size(), line.begin() + kHueColumn, ' ');

        const HueCode info = encode_hue(hues, def_attr, hue);
        if (hue.size() > static_cast<std::size_t>(kHueWidth)) {
            hue.resize(kHueWidth);
            // The compile pads what the kept runs leave open with DEF_ATTR,
            // so a cut loses colours only when those cells are not all in it.
            if (!rest_is_default(hues.data(), n, kMaxHueRuns, def_attr))
                result.notices.push_back({result.lines, LineNotice::kColoursCut, info.runs});
        }
        if (info.substituted)
            result.notices.push_back({result.lines, LineNotice::kAttributeMoved, 0});
        if (char_moved) result.notices.push_back({result.lines, LineNotice::kCharacterMoved, 0});
        std::copy(hue.begin(), hue.end(), line.begin() + kHueColumn);
        std::fill(line.begin() + kHueColumn + hue.size(), line.begin() + kHelpTextLine, ' ');
        if (form.utf8) {
            encoded.clear();
            cp437_to_utf8(std::string_view(line).substr(0, kHelpTextLine), encoded);
            encoded += "\r\n";
            out.add(encoded);
        } else {
            out.add(line);
        }
    }
    // Deleted records are counted in the total but not as lines, so the
    // last line is reported once more as such.
    if (progress && result.lines > 0) progress(result.lines, total);
    result.kept = out.install(resolve_path(hpath + "help.bak"));
    if (had_helptemp)
        erase_scratch_tables(rt, {"helptemp.dbf"});
    else
        erase_scratch_tables(rt, {"helpshel.dbf", "helptemp.dbf"});
    return result;
}

std::string describe(const LineNotice& notice) {
    std::string where = "HELP.TXT line " + std::to_string(notice.line) + ": ";
    switch (notice.kind) {
        case LineNotice::kColoursCut:
            return where + std::to_string(notice.runs) + " colour runs; only the first " +
                   std::to_string(kMaxHueRuns) +
                   " fit the hue code, the rest of the line takes the default colour";
        case LineNotice::kAttributeMoved:
            return where + "colour 0 or 10 cannot be written; written blinking (128 or 138)";
        case LineNotice::kCharacterMoved:
            return where + "character 0, 10, 13 or 26 cannot be written; written as a look-alike";
    }
    return where;
}

namespace {

// `text` followed by the distinct line numbers of `all` (in order), as many
// as fit in `width` characters, the rest counted as " +n more".
std::string line_list(std::string text, const std::vector<long>& all, int width) {
    std::vector<long> lines;
    for (long l : all)
        if (lines.empty() || lines.back() != l) lines.push_back(l);
    std::size_t shown = 0;
    for (long l : lines) {
        std::string item = " " + std::to_string(l);
        std::string more = " +" + std::to_string(lines.size() - shown - 1) + " more";
        bool last_one = shown + 1 == lines.size();
        if (text.size() + item.size() + (last_one ? 0 : more.size()) >
            static_cast<std::size_t>(width)) {
            text += " +" + std::to_string(lines.size() - shown) + " more";
            break;
        }
        text += item;
        ++shown;
    }
    return text;
}

}  // namespace

std::string status_summary(const RewriteResult& result, int width) {
    if (result.notices.empty()) return "";
    std::vector<long> lines;
    for (const LineNotice& n : result.notices) lines.push_back(n.line);
    return line_list("Colours/characters lost, lines", lines, width);
}

std::string describe(const ReadNotice& notice) {
    const std::string where = "HELP.TXT line " + std::to_string(notice.line) + ": ";
    const auto q = [](const std::string& s) { return "\"" + s + "\""; };
    const std::string at_other = "line " + std::to_string(notice.other_line);
    switch (notice.kind) {
        case ReadNotice::kNoCp437Form:
            return where + "characters not in code page 437, read as \"?\"";
        case ReadNotice::kNotUtf8:
            return where + "bytes that are not UTF-8, read as \"?\"";
        case ReadNotice::kLineCut:
            return where + "longer than 150 columns, cut there";
        case ReadNotice::kTextInCodes:
            return where +
                   "text past column 72 is not shown: columns 73 to 78 are read as print codes "
                   "and 79 to 150 as colour codes (a rewrite keeps them so)";
        case ReadNotice::kNoContextKey:
            return where + "heading " + q(notice.detail) +
                   " has no context key (columns 39 to 72 are blank): no field of the "
                   "application opens it with F1";
        case ReadNotice::kTabInHeading:
            return where +
                   "heading holds a tab, which counts as one column: the title shows it as a "
                   "circle and the name and keys are not in their columns (4 to 38, 39 to 72); "
                   "use blanks";
        case ReadNotice::kNameTooLong:
            return where + "topic name " + q(notice.detail) +
                   " runs past its 35 columns (4 to 38): the title is cut there and " +
                   q(notice.other) + " is read as context keys";
        case ReadNotice::kNotAHeading:
            return where +
                   "\"$$\" in columns 2 and 3 starts a topic, but without \"#\" in column 1 "
                   "the line is no heading: write \"#$$\"";
        case ReadNotice::kSameKey:
            return where + "context key " + q(notice.detail) + " is also on the heading at " +
                   at_other + ": F1 on " + q(notice.detail) + " opens that topic, not this one";
        case ReadNotice::kKeyInKey:
            return where + "context key " + q(notice.detail) + " is part of the key " +
                   q(notice.other) + " at " + at_other +
                   (notice.other_line < notice.line
                        ? ", which comes first: F1 on " + q(notice.detail) + " opens that topic"
                        : ": F1 on " + q(notice.detail) +
                              " finds this topic only while it comes first");
        case ReadNotice::kUnknownSeeAlso:
            return where + "See also: " + q(notice.detail) + " names no topic, so it is no link";
    }
    return where;
}

std::string status_summary(const TextReading& reading, int width) {
    if (reading.notices.empty())
        return reading.no_topic ? "No topic heading (#$$ line) found in HELP.TXT" : "";
    std::vector<long> lines;
    bool only_charset = true;
    for (const ReadNotice& n : reading.notices) {
        lines.push_back(n.line);
        only_charset =
            only_charset && (n.kind == ReadNotice::kNoCp437Form || n.kind == ReadNotice::kNotUtf8);
    }
    return line_list(only_charset ? "Characters read as \"?\", lines" : "HELP.TXT lines to check:",
                     lines, width);
}

}  // namespace tipsmith
