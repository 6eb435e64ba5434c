/*
 * Encodes and decodes memory files: a list of named variables, each stored as a 32-byte header
 * followed by its value, with a byte 26 at the end. The MemVar factories fill only the members
 * their type uses. encode_memory_file writes each C, N, D or L variable and skips the rest.
 * decode_memory_file reads entries back until byte 26 or the end of the data, and throws on
 * damage. save_memory_file and restore_memory_file wrap these two with the .MEM default extension,
 * case-insensitive name resolution, and a whole-file write or read.
 */
#include "platform/tables/memory_file.h"

#include <cerrno>
#include <cstring>

#include "platform/tables/file_names.h"
#include "platform/tables/table_errors.h"

namespace tipsmith {

namespace {

// Header layout as used here: name in bytes 0-9, a 0 in byte 10, type in byte 11, and length, or
// width and decimals, in bytes 16-17; all other bytes stay 0.
constexpr std::size_t kEntryHeader = 32;
// Each is the type letter with bit 7 set; for example, 'C' (0x43) is stored as 0xC3.
constexpr unsigned char kTypeC = 'C' | 0x80, kTypeN = 'N' | 0x80, kTypeD = 'D' | 0x80,
                        kTypeL = 'L' | 0x80;
constexpr std::size_t kMaxText = 65533;  // length + 1 must fit in two bytes

std::string upper_name(std::string_view s) {
    // Cut to 10 characters, so a header's byte 10 always stays 0; only ASCII a-z are raised to
    // upper case.
    std::string out(s.substr(0, 10));
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

void put_double(std::string& out, double v) {
    unsigned char b[8];
    std::memcpy(b, &v, 8);  // the platform's doubles are little-endian IEEE, as the file's
    out.append(reinterpret_cast<const char*>(b), 8);
}

double get_double(const char* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace

MemVar MemVar::character(std::string name, std::string value) {
    MemVar v;
    v.name = std::move(name);
    v.type = 'C';
    v.text = std::move(value);
    return v;
}

MemVar MemVar::numeric(std::string name, double value, int width, int decimals) {
    MemVar v;
    v.name = std::move(name);
    v.type = 'N';
    v.number = value;
    v.width = width;
    v.decimals = decimals;
    return v;
}

MemVar MemVar::date(std::string name, int year, int month, int day) {
    MemVar v;
    v.name = std::move(name);
    v.type = 'D';
    // Stored as a Julian day number in the double.
    v.number = static_cast<double>(julian_day(year, month, day));
    return v;
}

MemVar MemVar::boolean(std::string name, bool value) {
    MemVar v;
    v.name = std::move(name);
    v.type = 'L';
    v.logical = value;
    return v;
}

long julian_day(int year, int month, int day) {
    // a is 1 for January and February, which count as months 10 and 11 of the previous year. For
    // 2000-01-01: a = 1, y = 6799, m = 10, giving 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 =
    // 2451545.
    long a = (14 - month) / 12;
    long y = year + 4800 - a;
    long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

std::string encode_memory_file(const std::vector<MemVar>& vars) {
    std::string out;
    for (const MemVar& v : vars) {
        // Zero-filled, so the name keeps a terminating 0 and all unused bytes are 0.
        std::string head(kEntryHeader, '\0');
        std::string name = upper_name(v.name);
        std::memcpy(head.data(), name.data(), name.size());
        std::string value;
        switch (v.type) {
            case 'C': {
                // The stored length counts a trailing 0. For example, "abc" gives length 4, so
                // byte 16 = 4 and byte 17 = 0, and the value is a, b, c, 0.
                std::size_t len = std::min(v.text.size(), kMaxText) + 1;
                head[11] = static_cast<char>(kTypeC);
                head[16] = static_cast<char>(len & 0xff);
                head[17] = static_cast<char>(len >> 8);
                value.assign(v.text, 0, len - 1);
                value.push_back('\0');
                break;
            }
            case 'N':
                head[11] = static_cast<char>(kTypeN);
                // Width and decimals each go into a single byte, so only values 0-255 come back
                // unchanged when decoded.
                head[16] = static_cast<char>(v.width);
                head[17] = static_cast<char>(v.decimals);
                put_double(value, v.number);
                break;
            case 'D':
                head[11] = static_cast<char>(kTypeD);
                // A date entry stores 1 in byte 16 and the day number as an 8-byte double.
                head[16] = 1;
                put_double(value, v.number);
                break;
            case 'L':
                head[11] = static_cast<char>(kTypeL);
                head[16] = 1;
                value.push_back(v.logical ? 1 : 0);
                break;
            default:
                continue;  // lists and other kinds are not saved
        }
        out += head;
        out += value;
    }
    // The end marker is written even for an empty list, giving a one-byte file.
    out.push_back(26);
    return out;
}

std::vector<MemVar> decode_memory_file(std::string_view bytes, std::string_view what) {
    std::vector<MemVar> vars;
    std::size_t pos = 0;
    // pos never passes bytes.size(), because every advance is checked first, so the subtraction
    // cannot wrap.
    auto need = [&](std::size_t n, const char* part) {
        if (bytes.size() - pos < n)
            tables::throw_damaged(what, std::string(part) + " at offset " + std::to_string(pos) +
                                            " runs past the end");
    };
    // A missing end marker is accepted, since the loop also stops at the end of the data; any
    // bytes after a 26 are ignored.
    while (pos < bytes.size() && bytes[pos] != 26) {
        need(kEntryHeader, "entry");
        const char* h = bytes.data() + pos;
        MemVar v;
        // As saving writes it: the terminator's place (byte 10) is not part of
        // a name, and names are upper case.
        v.name = upper_name(std::string_view(h, strnlen(h, 10)));
        // Bytes 16 and 17 are read for every type: they hold the length for C, and the width and
        // decimals for N and D.
        unsigned char type = static_cast<unsigned char>(h[11]);
        unsigned lo = static_cast<unsigned char>(h[16]), hi = static_cast<unsigned char>(h[17]);
        pos += kEntryHeader;
        if (type == kTypeC) {
            std::size_t len = lo | (hi << 8);
            // Zero is refused because the text takes len - 1 bytes.
            if (len == 0) tables::throw_damaged(what, "variable " + v.name + " has length 0");
            need(len, "value");
            v.type = 'C';
            // The last of the len bytes is the terminator; it is dropped without being checked.
            v.text.assign(bytes.data() + pos, len - 1);
            pos += len;
        } else if (type == kTypeN || type == kTypeD) {
            need(8, "value");
            v.type = type == kTypeN ? 'N' : 'D';
            v.number = get_double(bytes.data() + pos);
            // For a date these come back as 1 and 0, as encode writes them.
            v.width = static_cast<int>(lo);
            v.decimals = static_cast<int>(hi);
            pos += 8;
        } else if (type == kTypeL) {
            need(1, "value");
            v.type = 'L';
            v.logical = bytes[pos] != 0;
            pos += 1;
        } else {
            // Any other type byte, including one without bit 7 set, marks the file as damaged.
            tables::throw_damaged(
                what, "variable " + v.name + " has unknown type byte " + std::to_string(type));
        }
        vars.push_back(std::move(v));
    }
    return vars;
}

void save_memory_file(std::string_view name, const std::vector<MemVar>& vars) {
    // For example, the name "vars" becomes vars.MEM, resolved against existing spellings in any
    // case.
    write_file_atomically(resolve_path(with_default_extension(name, ".MEM")),
                          encode_memory_file(vars));
}

std::vector<MemVar> restore_memory_file(std::string_view name) {
    std::string path = resolve_path(with_default_extension(name, ".MEM"));
    // Checked first because MEMOREAD gives "" for a missing file, which would decode as an empty
    // list instead of raising an error. A directory of that name is refused here too.
    if (!FILE(path)) tables::throw_open_error(path, ENOENT, "RESTORE", false);
    // The file's base name is what damage messages show.
    return decode_memory_file(MEMOREAD(path), tables::base_name(path));
}

}  // namespace tipsmith
