#pragma once
// A help directory for one test, named through HPATH (the current directory
// stays as it is), with a runtime on the scripted console and the display
// state of the built-in palette (DEF_ATTR 126).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "help_database/help_dat.h"
#include "helpdb/compiler.h"
#include "platform/tables/dbf_file.h"
#include "support/files.h"
#include "support/screen_strings.h"
#include "support/temp_dir.h"
#include "support/test_screen.h"

namespace tipsmith::testing {

class HelpDir : public TestScreen {
  public:
    HelpDir() {
        rt.settings.HPATH = dir + "/";
        areas.set_deleted_hidden(true);
        set_default_attr(126);
    }
    ~HelpDir() { areas.close_all(); }

    void set_default_attr(std::uint8_t def) {
        rt.display.DEF_ATTR = def;
        const char d = static_cast<char>(def);
        rt.display.HEAD_TAG = std::string{'#', d, '$', d, '$'};
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        write_file(path(name), bytes);
    }
    std::string read(const std::string& name) const { return read_file(path(name)); }

    // Writes `text` as HELP.TXT and compiles it with every table closed
    // afterwards; MAKEHELP's message, "" when it compiled.
    std::string compile(const std::string& text) {
        write("HELP.TXT", text);
        std::string why = MAKEHELP(rt);
        areas.close_all();
        return why;
    }
    // Names in the directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The records of a dBASE III file, deletion flag first, read from the raw
    // bytes with the counts of its header.
    std::vector<std::string> records(const std::string& name) const {
        std::string bytes = read(name);
        EXPECT_GE(bytes.size(), 32u) << name;
        if (bytes.size() < 32) return {};
        auto u16 = [&](int at) {
            return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                               << 8;
        };
        std::uint32_t count = u16(4) | static_cast<std::uint32_t>(u16(6)) << 16;
        std::size_t header = u16(8), length = u16(10);
        std::vector<std::string> out;
        for (std::uint32_t r = 0; r < count; ++r)
            out.push_back(bytes.substr(header + r * length, length));
        return out;
    }

  private:
    TempDir temp_{"ts_helpdb"};

  public:
    std::string dir = temp_.path();
};

// A heading line: "#$$", the name in columns 4 to 38, the context keys from 39.
inline std::string heading(const std::string& name, const std::string& keys = "") {
    return "#$$" + padded(name, 35) + keys;
}

// A HELP.DAT record holding plain text (an index record or a line before the
// first heading).
inline std::string plain(const std::string& text, const std::string& codes = "") {
    return " " + padded(text, 144) + padded(codes, 6);
}

// A HELP.DAT record holding a help line: 72 cells, attributes from `hues`
// padded with `def`.
inline std::string coloured(const std::string& text, const std::string& hues = "",
                            const std::string& codes = "", char def = 126) {
    std::string t = padded(text, 72), h = hues;
    h.resize(72, def);
    std::string rec = " ";
    for (int i = 0; i < 72; ++i) {
        rec += t[i];
        rec += h[i];
    }
    return rec + padded(codes, 6);
}

// A HELP.DAT made of the given records, written through the table layer.
inline void make_help_dat(HelpDir& d, const std::vector<std::string>& records) {
    DbfFile f = DbfFile::create(d.path("HELP.DAT"), help_dat_fields());
    for (const std::string& r : records) f.append(r);
    f.close();
}

}  // namespace tipsmith::testing
