/*
 * Edits a list of input fields in place on the console and reports the key that ended the edit.
 * READ builds a Reader, which makes one FieldBuffer per Field: a fixed-width copy of the
 * variable's text, with numbers formatted right-aligned. The Reader then loops over the fields. It
 * enters a field, edits it key by key until a key leaves it, and then writes the text back or
 * undoes it before redrawing the field in the unselected colours. Picture filters each typed
 * character by its position, and InsertIndicator saves three screen cells for the length of the
 * read.
 */
#include "platform/console/field_editor.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace tipsmith {
namespace {

// Ctrl-W and Ctrl-End share one code, so a single case label in edit handles both.
constexpr int kCtrlW = key::kCtrlEnd;  // one code for both keys
// Ctrl-Y's control code: Y is the 25th letter.
constexpr int kCtrlY = 25;
constexpr int kNumberWidth = 10;
constexpr int kIndicatorRow = 0;
constexpr int kIndicatorCol = 60;

// Only codes 32 to 255 count as typed characters; every other code is a key.
bool printable(int k) {
    return k >= 32 && k < 256;
}

// Only ASCII is upper-cased, so code page 437 bytes from 128 upwards pass through unchanged.
unsigned char upper(unsigned char c) {
    return c < 128 ? static_cast<unsigned char>(std::toupper(c)) : c;
}

class Picture {
  public:
    // "@!" upper-cases every position, and one blank after it is dropped, so "@! 999" leaves the
    // mask "999". A bad template character throws here, while READ builds its buffers and before
    // anything is drawn.
    explicit Picture(std::string_view pic) {
        if (pic.substr(0, 2) == "@!") {
            upper_ = true;
            pic.remove_prefix(2);
            if (!pic.empty() && pic.front() == ' ') pic.remove_prefix(1);
        }
        for (char c : pic)
            if (std::string_view("#9AX!").find(c) == std::string_view::npos)
                throw std::invalid_argument("picture character not supported: " +
                                            std::string(1, c));
        mask_ = pic;
    }

    std::size_t width() const { return mask_.size(); }

    // `c` as it stands at `pos`, or 0 when the position refuses it.
    unsigned char fit(std::size_t pos, unsigned char c) const {
        // Positions past the mask act as 'X': with mask "99", position 3 takes 'a'.
        char m = pos < mask_.size() ? mask_[pos] : 'X';
        if (upper_ || m == '!') c = upper(c);
        switch (m) {
            case '#':
                return (std::isdigit(c) || c == ' ') ? c : 0;
            case '9':
                return std::isdigit(c) ? c : 0;
            case 'A':
                return (c < 128 && std::isalpha(c)) ? c : 0;
            default:
                return c;
        }
    }

  private:
    bool upper_ = false;
    std::string mask_;
};

// Right-aligns in `width` columns, filling the field with '*' when the digits do not fit. For
// example, 42 at width 5 gives "   42" and 123456 at width 4 gives "****"; a minus sign counts as
// a digit.
std::string number_text(int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

// Leading blanks skipped, then an optional sign and digits; 0 when there are none.
int number_value(std::string_view text) {
    // Parsing stops at the first non-digit and clamps at INT_MAX, so "  -12 3" gives -12 and a
    // blank field gives 0.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min<long long>(n * 10 + (text[i] - '0'), 2147483647LL);
    return static_cast<int>(negative ? -n : n);
}

// The text of one field while it is edited.
class FieldBuffer {
  public:
    // field_ is a reference, so the Field vector must outlive the buffer. A string field keeps its
    // variable's length as its width.
    explicit FieldBuffer(const Field& f) : field_(f), picture_(picture_of(f)) {
        if (auto* s = std::get_if<std::string*>(&f.var))
            text_ = **s;
        else
            text_ = number_text(*std::get<int*>(f.var), static_cast<int>(picture_.width()));
        original_ = text_;
    }

    const std::string& text() const { return text_; }
    int pos() const { return pos_; }
    // The columns on screen and the first character shown in them.
    int shown() const {
        // A `shown` of 0, or one at least as wide as the text, means the whole width.
        return field_.shown > 0 && field_.shown < width() ? field_.shown : width();
    }
    // Scrolls only as far as needed to keep pos_ visible. For example, with width 20, shown 5, pos
    // 7 and offset 0, the offset becomes 3 and the cursor sits in the window's fourth column.
    int offset() {
        if (shown() == 0) return 0;
        if (pos_ < offset_) offset_ = pos_;
        if (pos_ >= offset_ + shown()) offset_ = pos_ - shown() + 1;
        return offset_;
    }
    bool changed() const { return text_ != original_; }
    bool is_number() const { return std::holds_alternative<int*>(field_.var); }

    // A new visit: the cursor at the start, the text shown as it is now is
    // what Esc goes back to.
    void enter() {
        pos_ = 0;
        offset_ = 0;
        // Resetting original_ on each entry is what makes Esc return to the value the field had
        // when it was last entered.
        original_ = text_;
        fresh_ = true;
    }
    void undo() { text_ = original_; }

    // A number is parsed and formatted again, so typed "12" followed by blanks comes back
    // right-aligned. Updating original_ afterwards makes a second assign a no-op.
    void assign() {
        if (!changed()) return;
        if (auto* s = std::get_if<std::string*>(&field_.var)) {
            **s = text_;
        } else {
            int& n = *std::get<int*>(field_.var);
            n = number_value(text_);
            text_ = number_text(n, width());
        }
        original_ = text_;
    }

    // Returns true when the character went into the last position.
    bool type(unsigned char c, bool insert) {
        if (width() == 0) return false;
        unsigned char fitted = picture_.fit(pos_, c);
        if (fitted == 0) return false;
        // A new number is typed over the old one rather than into it.
        std::string next = is_number() && fresh_ ? std::string(width(), ' ') : text_;
        if (insert) {
            // Insert shifts the rest right and drops the last character. The edit is refused if a
            // shifted character no longer fits its new position: with picture "A9" and text "B1",
            // inserting 'C' at 0 would put 'B' under '9', so text_ stays unchanged.
            next.insert(next.begin() + pos_, static_cast<char>(fitted));
            next.pop_back();
            for (int i = pos_ + 1; i < width(); ++i)
                if (next[i] != ' ' && picture_.fit(i, next[i]) == 0) return false;
        } else {
            next[pos_] = static_cast<char>(fitted);
        }
        text_ = std::move(next);
        fresh_ = false;
        // Typing into the last position leaves pos_ there and reports it, so the caller moves on
        // to the next field.
        if (pos_ == width() - 1) return true;
        ++pos_;
        return false;
    }

    // Any key but a typed character keeps a number from being typed over.
    void keep() { fresh_ = false; }
    void left() { pos_ = std::max(0, pos_ - 1); }
    void right() { pos_ = std::min(last(), pos_ + 1); }
    void home() { pos_ = 0; }
    void end() {
        // Puts the cursor after the last non-blank, but never past the last position.
        std::size_t i = text_.find_last_not_of(' ');
        pos_ = i == std::string::npos ? 0 : std::min(last(), static_cast<int>(i) + 1);
    }
    // Appending a blank keeps the width constant.
    void del() {
        if (width() == 0) return;
        text_.erase(text_.begin() + pos_);
        text_.push_back(' ');
    }
    void backspace() {
        if (pos_ == 0) return;
        --pos_;
        del();
    }
    void blank_to_end() {
        if (width() == 0) return;
        std::fill(text_.begin() + pos_, text_.end(), ' ');
    }

  private:
    static std::string picture_of(const Field& f) {
        if (std::holds_alternative<int*>(f.var) && f.picture.empty())
            return std::string(kNumberWidth, '#');
        return f.picture;
    }
    int width() const { return static_cast<int>(text_.size()); }
    int last() const { return std::max(0, width() - 1); }

    const Field& field_;
    Picture picture_;
    std::string text_;
    std::string original_;
    int pos_ = 0;
    int offset_ = 0;
    bool fresh_ = false;
};

// "Ins" or three blanks at row 0, column 60 while the status display is on;
// the cells under it come back when the read ends.
class InsertIndicator {
  public:
    // on_ is read once, so a status display switched during the read cannot unbalance the save and
    // restore.
    explicit InsertIndicator(Console& con) : con_(con), on_(con.status_display()) {
        if (on_)
            saved_ =
                con_.SAVESCREEN(kIndicatorRow, kIndicatorCol, kIndicatorRow, kIndicatorCol + 2);
        show();
    }
    ~InsertIndicator() {
        if (on_)
            con_.RESTSCREEN(kIndicatorRow, kIndicatorCol, kIndicatorRow, kIndicatorCol + 2, saved_);
    }
    InsertIndicator(const InsertIndicator&) = delete;
    InsertIndicator& operator=(const InsertIndicator&) = delete;

    void show() {
        if (!on_) return;
        // say moves the cursor, so its place is saved first and put back afterwards.
        int row = con_.ROW(), col = con_.COL();
        con_.say(kIndicatorRow, kIndicatorCol, con_.insert_mode() ? "Ins" : "   ");
        con_.set_cursor_pos(row, col);
    }

  private:
    Console& con_;
    bool on_;
    std::string saved_;
};

enum class Move { Next, Previous, End };

class Reader {
  public:
    Reader(Console& con, const std::vector<Field>& fields, std::string_view proc)
        : con_(con), fields_(fields), proc_(proc.empty() ? con.context_proc() : proc) {
        buffers_.reserve(fields.size());
        for (const Field& f : fields) buffers_.emplace_back(f);
    }

    void run() {
        KeyContextScope context(con_);
        InsertIndicator indicator(con_);
        // Every field is drawn unselected before the first one is edited.
        for (std::size_t i = 0; i < buffers_.size(); ++i) draw(i, false);
        std::size_t cur = 0;
        for (;;) {
            FieldBuffer& b = buffers_[cur];
            b.enter();
            // Each field sets the context, so keys bound during the read see this field's name.
            con_.set_context(proc_, con_.context_line(), fields_[cur].name);
            if (fields_[cur].on_enter) fields_[cur].on_enter();
            Move move = edit(cur, indicator);
            // Esc undoes the current field; every other exit writes it back.
            if (con_.LASTKEY() == key::kEsc)
                b.undo();
            else
                b.assign();
            draw(cur, false);
            if (move == Move::End) return;
            if (move == Move::Next) {
                // Moving past the last field ends the read; Previous on the first field stays
                // where it is.
                if (cur + 1 == buffers_.size()) return;
                ++cur;
            } else if (move == Move::Previous && cur > 0) {
                --cur;
            }
        }
    }

  private:
    // Edits field `i` until a key leaves it.
    Move edit(std::size_t i, InsertIndicator& indicator) {
        FieldBuffer& b = buffers_[i];
        const bool last = i + 1 == buffers_.size();
        for (;;) {
            draw(i, true);
            con_.set_cursor_pos(fields_[i].row, fields_[i].col + b.pos() - b.offset());
            const int k = con_.wait_key();
            // Any non-printable key stops a fresh number from being typed over, including keys the
            // switch ignores.
            if (!printable(k)) b.keep();
            switch (k) {
                case key::kEnter:
                    return Move::Next;
                case key::kDown:
                case key::kTab:
                    // Down and Tab do nothing on the last field, while Enter ends the read there.
                    if (!last) return Move::Next;
                    break;
                case key::kUp:
                case key::kShiftTab:
                    if (i > 0) return Move::Previous;
                    break;
                case key::kPgDn:
                case key::kPgUp:
                case kCtrlW:
                case key::kEsc:
                    return Move::End;
                case key::kLeft:
                    b.left();
                    break;
                case key::kRight:
                    b.right();
                    break;
                case key::kHome:
                    b.home();
                    break;
                case key::kEnd:
                    b.end();
                    break;
                case key::kDel:
                    b.del();
                    break;
                case key::kBackspace:
                    b.backspace();
                    break;
                case kCtrlY:
                    b.blank_to_end();
                    break;
                case key::kIns:
                    con_.set_insert_mode(!con_.insert_mode());
                    indicator.show();
                    break;
                default:
                    // A full last position returns Next, which ends the read on the last field
                    // with a printable LASTKEY.
                    if (printable(k) && b.type(static_cast<unsigned char>(k), con_.insert_mode()))
                        return Move::Next;
                    break;
            }
        }
    }

    void draw(std::size_t i, bool editing) {
        const Field& f = fields_[i];
        const auto& colours = con_.colours();
        FieldBuffer& b = buffers_[i];
        // Fields not being edited show from their first character.
        const int from = editing ? b.offset() : 0;
        con_.say(f.row, f.col, std::string_view(b.text()).substr(from, b.shown()),
                 editing ? colours.enhanced() : colours.unselected());
    }

    Console& con_;
    const std::vector<Field>& fields_;
    std::string proc_;
    std::vector<FieldBuffer> buffers_;
};

}  // namespace

// Every other way out of a read is a non-printable key, so a printable LASTKEY means typing filled
// the last field.
bool read_ran_past_end(const Console& con) {
    return printable(con.LASTKEY());
}

int READ(Console& con, const std::vector<Field>& fields, std::string_view proc) {
    // With no fields, LASTKEY is whatever it was before the call.
    if (!fields.empty()) Reader(con, fields, proc).run();
    return con.LASTKEY();
}

}  // namespace tipsmith
