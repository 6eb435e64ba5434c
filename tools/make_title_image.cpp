// Builds tipsmith.bin from its readable source (title_screen.txt): the title
// screen, 25 rows of 80 cells, then the four two-row key-legend strips; each
// cell a code page 437 character and an attribute byte.
//
// Usage: make_title_image SOURCE OUTPUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/colour_spec.h"
#include "platform/console/cp437.h"

namespace {

using tipsmith::cp437::from_unicode;

// Every text and colour row is padded to this width.
constexpr int kCols = 80;

// Thrown with the source line it concerns. main reports it as SOURCE:line: what.
struct Failure {
    int line;
    std::string what;
};

// rows is 25 for the screen and 2 for a strip. first_line locates errors that belong to the whole
// section.
struct Section {
    std::string name;
    int rows;
    std::vector<std::string> text;     // code page 437 bytes, 80 each
    std::vector<std::string> colours;  // legend letters, 80 each
    int first_line = 0;
};

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decode_utf8(const std::string& s, std::vector<char32_t>& out) {
    // The lead byte decides how many continuation bytes follow: below 0x80 none, 110xxxxx one,
    // 1110xxxx two, 11110xxx three. For "é" (C3 A9), 0xC3 & 0x1F = 3, then (3<<6)|0x29 = 0xE9.
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // The last continuation byte must fall inside the string, or the sequence is cut short.
        if (extra < 0 || i + extra >= s.size()) return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            // Every continuation byte must have the form 10xxxxxx.
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

std::string text_row(const std::string& utf8, int line) {
    std::vector<char32_t> cps;
    if (!decode_utf8(utf8, cps)) throw Failure{line, "malformed UTF-8"};
    // One code point fills one cell, so the limit counts code points, not bytes.
    if (cps.size() > kCols) throw Failure{line, "row longer than 80 cells"};
    std::string row;
    for (char32_t cp : cps) {
        // from_unicode returns its second argument, 0, when a code point has no glyph, so byte 0
        // can never be written through a text row.
        std::uint8_t b = from_unicode(cp, 0);
        if (b == 0) throw Failure{line, "character without a code page 437 glyph"};
        row += static_cast<char>(b);
    }
    row.resize(kCols, ' ');
    return row;
}

std::string colour_row(const std::string& letters, int line) {
    if (letters.empty()) throw Failure{line, "empty colour row"};
    if (letters.size() > kCols) throw Failure{line, "colour row longer than 80 cells"};
    std::string row = letters;
    // A short colour row repeats its last letter: "ab" gives one 'a' then 79 'b'.
    row.resize(kCols, letters.back());
    return row;
}

std::string build(std::istream& in) {
    std::vector<Section> sections;
    std::map<char, std::uint8_t> legend;
    // @screen and @strip open a section in text mode. @colours switches to that section's colour
    // rows, and @legend takes "letter spec" lines. Outside legend mode, lines that are neither
    // directives nor '|' rows are ignored.
    enum class Mode { kNone, kText, kColours, kLegend } mode = Mode::kNone;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Handles CRLF sources; the file is opened in binary mode, so '\r' reaches this line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind at position 0 tests for a prefix, so any line beginning "@screen" opens the
        // screen.
        if (line.rfind("@screen", 0) == 0) {
            sections.push_back({"screen", 25, {}, {}, n});
            mode = Mode::kText;
        } else if (line.rfind("@strip ", 0) == 0) {
            // The section's name is the line without the '@', so "@strip 1" becomes "strip 1" as
            // the order below expects.
            sections.push_back({line.substr(1), 2, {}, {}, n});
            mode = Mode::kText;
        } else if (line == "@colours") {
            // Allowed only straight after a section's text rows; a second @colours in a row is
            // also refused.
            if (mode != Mode::kText) throw Failure{n, "@colours outside a section"};
            mode = Mode::kColours;
        } else if (line == "@legend") {
            mode = Mode::kLegend;
        } else if (!line.empty() && line[0] == '|') {
            if (mode == Mode::kText)
                sections.back().text.push_back(text_row(line.substr(1), n));
            else if (mode == Mode::kColours)
                sections.back().colours.push_back(colour_row(line.substr(1), n));
            else
                throw Failure{n, "row outside a section"};
        } else if (mode == Mode::kLegend && !line.empty()) {
            std::istringstream pair(line);
            std::string letter, spec;
            pair >> letter >> spec;
            if (letter.size() != 1 || spec.empty()) throw Failure{n, "legend line is not 'x SPEC'"};
            // A letter listed again takes its later spec.
            legend[letter[0]] = tipsmith::parse_colour_pair(spec);
        }
    }

    // The image always has this order, whatever order the source uses.
    const std::vector<std::string> order{"screen", "strip 1", "strip 2", "strip 3", "strip 4"};
    std::string bytes;
    for (const std::string& name : order) {
        const Section* s = nullptr;
        // If two sections share a name, the last one wins.
        for (const Section& candidate : sections)
            if (candidate.name == name) s = &candidate;
        // A missing section has no line of its own, so the error reports the last line read.
        if (s == nullptr) throw Failure{n, "section @" + name + " missing"};
        if (static_cast<int>(s->text.size()) != s->rows ||
            static_cast<int>(s->colours.size()) != s->rows)
            throw Failure{s->first_line, "@" + name + " needs " + std::to_string(s->rows) +
                                             " text rows and as many colour rows"};
        for (int r = 0; r < s->rows; ++r)
            for (int c = 0; c < kCols; ++c) {
                auto it = legend.find(s->colours[r][c]);
                if (it == legend.end())
                    throw Failure{s->first_line, std::string("colour letter '") + s->colours[r][c] +
                                                     "' of @" + name + " is not in the legend"};
                // Each cell is written as its character byte then its attribute byte. The whole
                // image is (25 + 4×2) rows × 80 cells × 2 = 5280 bytes.
                bytes += s->text[r][c];
                bytes += static_cast<char>(it->second);
            }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit 2 means wrong usage; 1 means any read, build or write failure.
    if (argc != 3) {
        std::cerr << "usage: make_title_image SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::string bytes;
    try {
        bytes = build(in);
    } catch (const Failure& f) {
        std::cerr << argv[1] << ":" << f.line << ": " << f.what << "\n";
        return 1;
    }
    // The image goes to OUTPUT.tmp first and is renamed into place, so OUTPUT changes only after
    // the whole image has been written.
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream state after flush also reflects a failed write.
        if (!out.flush()) {
            std::cerr << tmp << ": cannot write\n";
            return 1;
        }
    }
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing.
    std::filesystem::rename(tmp, argv[2], ec);
    if (ec) {
        std::cerr << argv[2] << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
