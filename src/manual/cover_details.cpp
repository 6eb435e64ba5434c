/*
 * Holds the cover detail table, converts details between their padded editing form and their
 * trimmed stored form, and reads and writes the remembered-cover file. load_remembered_cover
 * checks the header and its version number, then hands the remaining lines to read_details; any
 * problem leaves `details` empty and sets a warning instead of throwing. remember_cover trims the
 * details, writes the header and one NAME=value line per field in kCoverFields order, and replaces
 * the file whole. read_remembered_cover is the same load with the warning dropped.
 */
#include "manual/cover_details.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/tables/file_names.h"

namespace tipsmith {

namespace {

constexpr const char* kHeader = "Tipsmith cover details ";
constexpr int kVersion = 1;

std::string trimmed_right(std::string s) {
    // An empty or all-blank string gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The details in the lines after the header; false when a line is not one
// of them or a value is too long for its field.
bool read_details(std::istream& in, CoverDetails& out) {
    std::string line;
    while (std::getline(in, line)) {
        // Dropping a trailing '\r' lets a file saved with CRLF line ends read the same as one with
        // LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) return false;
        const CoverField* field = nullptr;
        for (const CoverField& f : kCoverFields)
            if (line.compare(0, eq, f.name) == 0 && std::strlen(f.name) == eq) field = &f;
        if (field == nullptr) return false;
        std::string value = trimmed_right(line.substr(eq + 1));
        // The width is checked after trimming, so trailing blanks never count; a 61-character
        // TITLE marks the whole file as damaged.
        if (value.size() > static_cast<std::size_t>(field->width)) return false;
        out.*field->value = value;
    }
    return true;
}

}  // namespace

const std::array<CoverField, 6> kCoverFields{{
    {"TITLE", 60, "Title (possibly followed by (C))", 10, 10, &CoverDetails::TITLE},
    {"SHRT_TITLE", 20, "left in each page's footer", 11, 29, &CoverDetails::SHRT_TITLE},
    {"BUS", 60, "(alternatively, possibly preceded by (C))", 13, 10, &CoverDetails::BUS},
    {"SHRT_BUS", 30, "centred in each page's footer", 14, 29, &CoverDetails::SHRT_BUS},
    {"ADDRESS", 60, "Street, City, State, Zipcode", 16, 10, &CoverDetails::ADDRESS},
    {"PHONE", 60, "Include area codes", 19, 10, &CoverDetails::PHONE},
}};

CoverDetails default_cover() {
    CoverDetails cover;
    pad_cover(cover);
    return cover;
}

void pad_cover(CoverDetails& cover) {
    for (const CoverField& f : kCoverFields) (cover.*f.value).resize(f.width, ' ');
}

void trim_cover(CoverDetails& cover) {
    for (const CoverField& f : kCoverFields) {
        std::string& value = cover.*f.value;
        value.erase(value.find_last_not_of(' ') + 1);
    }
}

RememberedCover load_remembered_cover(const std::string& HPATH) {
    RememberedCover out;
    const std::string path = resolve_path(HPATH + kRememberedCover);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that does not exist gives no details and no warning; only one that exists but
        // cannot be opened is reported.
        if (errno != ENOENT && FILE(path))
            out.warning = path + " could not be read (" + std::strerror(errno) + "); not used";
        return out;
    }
    std::string header;
    std::getline(in, header);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    const std::string prefix = kHeader;
    const std::string version = header.compare(0, prefix.size(), prefix) == 0
                                    ? header.substr(prefix.size())
                                    : std::string();
    // Fewer than 9 digits keeps std::stoi within int range (at most 99999999), and the digit check
    // means stoi never sees anything but digits.
    const bool numeric = !version.empty() && version.size() < 9 &&
                         version.find_first_not_of("0123456789") == std::string::npos;
    // For example, "Tipsmith cover details 2" is reported as newer, while "0", a missing number or
    // a wrong prefix falls through and is reported as damaged.
    if (numeric && std::stoi(version) > kVersion) {
        out.warning = path + " was written by a newer version of Tipsmith; not used";
        return out;
    }
    CoverDetails details;
    if (!numeric || std::stoi(version) != kVersion || !read_details(in, details)) {
        out.warning = path + " is damaged; not used";
        return out;
    }
    out.details = details;
    return out;
}

std::optional<CoverDetails> read_remembered_cover(const std::string& HPATH) {
    return load_remembered_cover(HPATH).details;
}

void remember_cover(const std::string& HPATH, const CoverDetails& cover) {
    CoverDetails details = cover;
    trim_cover(details);
    // One line per detail: a line end in a value would end it early.
    for (const CoverField& f : kCoverFields)
        for (char& c : details.*f.value)
            if (c == '\n' || c == '\r') c = ' ';
    std::ostringstream text;
    text << kHeader << kVersion << "\n";
    for (const CoverField& f : kCoverFields) text << f.name << "=" << details.*f.value << "\n";
    write_file_atomically(resolve_path(HPATH + kRememberedCover), text.str());
}

}  // namespace tipsmith
