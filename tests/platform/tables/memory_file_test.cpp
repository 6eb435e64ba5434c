/*
 * These tests cover the encoder, the decoder and file save/restore of a variable file. Each entry
 * is a 32-byte header holding the name in 11 bytes, a type byte and two length bytes at offsets 16
 * and 17, followed by the value. A 0x1A byte ends the file. entry and dbl spell out the expected
 * bytes on their own, so the encoder is checked against an independent layout.
 */
#include "platform/tables/memory_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/system_error.h"
#include "platform/tables/file_names.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::ScratchDir;

// The header is 11 + 1 + 4 + 2 + 14 = 32 bytes.
std::string entry(std::string name, unsigned char type, int b16, int b17) {
    name.resize(11, '\0');
    return name + char(type) + std::string(4, '\0') + char(b16) + char(b17) + std::string(14, '\0');
}

// Copies the double's bytes as they sit in memory, so the expectation follows the host's byte
// order.
std::string dbl(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    return std::string(b, 8);
}

// Names come out in upper case ("hpath" becomes "HPATH"). Text is stored with a NUL, so "/h/" has
// length 4 and empty text still has length 1. Numbers keep their width in byte 16 and the value as
// a double. The date is stored as the day number 2451545.
TEST(MemoryFile, EncodesEachKindOfVariableExactly) {
    std::vector<MemVar> vars = {
        MemVar::character("hpath", "/h/"), MemVar::numeric("NO_TOPICS", 12, 10, 0),
        MemVar::date("TODAY", 2000, 1, 1), MemVar::boolean("MONO", true),
        MemVar::character("EMPTY", ""),
    };
    std::string want = entry("HPATH", 0xC3, 4, 0) + "/h/" + '\0' + entry("NO_TOPICS", 0xCE, 10, 0) +
                       dbl(12) + entry("TODAY", 0xC4, 1, 0) + dbl(2451545) +
                       entry("MONO", 0xCC, 1, 0) + '\1' + entry("EMPTY", 0xC3, 1, 0) + '\0' +
                       '\x1a';
    EXPECT_EQ(encode_memory_file(vars), want);
}

TEST(MemoryFile, RoundTripsThroughAFile) {
    ScratchDir dir;
    std::string long_text(300, 'x');
    long_text[5] = '\xdb';
    // The name is cut to 10 characters, so "LONGNAME_IS_CUT" comes back as "LONGNAME_I". The
    // 300-byte text, with its byte above 0x7F, is more than one length byte can count and must
    // come back whole.
    std::vector<MemVar> vars = {MemVar::character("LONGNAME_IS_CUT", long_text),
                                MemVar::numeric("EXPL_IN", 1.25, 5, 2),
                                MemVar::boolean("SHADOW", false)};
    // Saving adds the ".MEM" extension, and restoring finds the file under a lower-case name.
    save_memory_file("ERROR", vars);
    EXPECT_TRUE(FILE("ERROR.MEM"));
    auto back = restore_memory_file("error.mem");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].name, "LONGNAME_I");
    EXPECT_EQ(back[0].text, long_text);
    EXPECT_EQ(back[1].number, 1.25);
    EXPECT_EQ(back[1].width, 5);
    EXPECT_EQ(back[1].decimals, 2);
    EXPECT_EQ(back[2].type, 'L');
    EXPECT_FALSE(back[2].logical);
    EXPECT_THROW(restore_memory_file("NONE"), SystemError);
}

// The cases cut the data inside the header (20 bytes) and inside the value (35 bytes), give length
// 0 and an unknown type byte, and give a number only 4 of its 8 bytes. Each must raise a Db-class
// error that names the file passed as the second argument.
TEST(MemoryFile, DamagedFilesAreErrorsNotOverReads) {
    std::string good = encode_memory_file({MemVar::character("A", "hello")});
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, 20), "runs past the end"},
        {good.substr(0, 35), "runs past the end"},
        {entry("A", 0xC3, 0, 0), "length 0"},
        {entry("A", 0x41, 1, 0) + "x", "unknown type"},
        {entry("A", 0xCE, 10, 0) + "1234", "runs past the end"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            decode_memory_file(bytes, "COLPAD.HLP");
            ADD_FAILURE() << message << ": decoded";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.cls, ErrorClass::Db);
            EXPECT_NE(e.info.find("COLPAD.HLP"), std::string::npos) << e.info;
            EXPECT_NE(e.info.find(message), std::string::npos) << e.info;
        }
    }
    // Decoding stops at 0x1A, so the bytes after it are never read.
    EXPECT_TRUE(decode_memory_file("\x1a"
                                   "garbage")
                    .empty());
    // Without the final 0x1A, the entry before the cut still decodes.
    EXPECT_EQ(decode_memory_file(good.substr(0, good.size() - 1)).size(), 1u);
}

// A name is read as saving writes it: at most 10 characters (byte 10 is the
// terminator's place), in upper case, so that saving what was read gives
// the same names back.
TEST(MemoryFile, DamagedNamesAreReadAsSavingWritesThem) {
    const std::pair<std::string, const char*> cases[] = {
        {"RAINBOWXYZW", "RAINBOWXYZ"},  // no terminator: 11 bytes
        {"rainbow", "RAINBOW"},
        {std::string("RAIN\0BOW", 8), "RAIN"},
        {"", ""},
    };
    // Each stored name is placed in a logical entry holding true. Encoding what was decoded and
    // decoding it again must give the same name.
    for (const auto& [stored, name] : cases) {
        std::string bytes = entry(stored, 0xCC, 1, 0) + '\1' + '\x1a';
        std::vector<MemVar> vars = decode_memory_file(bytes);
        ASSERT_EQ(vars.size(), 1u);
        EXPECT_EQ(vars[0].name, name);
        EXPECT_EQ(decode_memory_file(encode_memory_file(vars))[0].name, vars[0].name);
    }
}

TEST(MemoryFile, JulianDays) {
    // Day numbers for three dates, the last of them a leap day.
    EXPECT_EQ(julian_day(1900, 1, 1), 2415021);
    EXPECT_EQ(julian_day(2000, 1, 1), 2451545);
    EXPECT_EQ(julian_day(2024, 2, 29), 2460370);
}

}  // namespace
}  // namespace tipsmith
