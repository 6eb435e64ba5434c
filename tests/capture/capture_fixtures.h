#pragma once
// Fixtures of the capture import's tests: a help text of three topics, and
// CAPTURES.DBF written byte by byte: the dBASE III header (version 3, header length 162, record
// length 4045), the fields SUBJECT C 40, DEPTH N 2, WIDTH N 2 and IMAGE C 4000 (length byte 160,
// decimal byte 15), the records, then the end-of-file byte.
#include <cstdint>
#include <string>
#include <vector>

namespace tipsmith::testing {

// Three topics; no lines before the first heading, so once compiled (ST_REC
// 1, three topic entries) line i (from 0) of the text is record 5 + i.
inline const std::vector<std::string> kThreeTopics = {"#$$Alpha                              ka",
                                                      "a1",
                                                      "a2",
                                                      "a3",
                                                      "a4",
                                                      "a5",
                                                      "#$$Beta                               kb",
                                                      "b1",
                                                      "b2",
                                                      "b3",
                                                      "#$$Gamma                              kc",
                                                      "c1",
                                                      "c2"};

struct CaptureBytes {
    std::string subject;
    int depth = 0;
    int width = 0;
    std::string cells;  // the first depth x width cells of IMAGE
    bool deleted = false;
};

inline std::string captures_dbf(const std::vector<CaptureBytes>& records) {
    auto u16 = [](std::string& s, std::size_t at, unsigned v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    };
    std::string h(32, '\0');
    h[0] = 3;
    h[1] = 126, h[2] = 12, h[3] = 12;
    u16(h, 4, static_cast<unsigned>(records.size()));
    u16(h, 8, 162);
    u16(h, 10, 4045);
    const struct {
        const char* name;
        char type;
        unsigned char len, dec;
    } fields[] = {{"SUBJECT", 'C', 40, 0},
                  {"DEPTH", 'N', 2, 0},
                  {"WIDTH", 'N', 2, 0},
                  {"IMAGE", 'C', 160, 15}};
    for (const auto& f : fields) {
        std::string d(32, '\0');
        d.replace(0, std::string(f.name).size(), f.name);
        d[11] = f.type;
        d[16] = static_cast<char>(f.len);
        d[17] = static_cast<char>(f.dec);
        h += d;
    }
    h += '\r';
    h += '\0';
    for (const CaptureBytes& r : records) {
        std::string subject = r.subject, image = r.cells;
        subject.resize(40, ' ');
        image.resize(4000, ' ');
        auto num = [](int n) {
            std::string s = std::to_string(n);
            return std::string(2 - std::min<std::size_t>(2, s.size()), ' ') + s.substr(0, 2);
        };
        h += (r.deleted ? '*' : ' ') + subject + num(r.depth) + num(r.width) + image;
    }
    h += '\x1A';
    return h;
}

// The sample panel a new capture table starts with.
inline CaptureBytes dummy_panel_bytes() {
    std::string cells;
    for (int i = 0; i < 180; ++i) cells += {' ', '\x3F'};
    const std::string text = "You may edit this dummy panel to create a block to insert.";
    for (std::size_t i = 0; i < text.size(); ++i) cells[2 * (61 + i)] = text[i];
    return {"<Dummy panel>", 3, 60, cells};
}

}  // namespace tipsmith::testing
