/*
 * Checks the exact bytes that creating and editing a help database writes, by building the
 * expected file field by field with the little-endian helpers. It also checks how tables with a
 * long character field, a guarded header or a one-byte header terminator are read back. Damaged
 * files, whether cut on purpose or at random, must either open or fail as database errors that
 * name the file and leave no table in use. Under a file size limit, a write that fails must raise
 * an error, and a rebuild that fails must leave the old file byte for byte as it was.
 */
#include "platform/tables/dbf_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <random>

#include "platform/system_error.h"
#include "platform/tables/file_handles.h"
#include "platform/tables/file_names.h"
#include "platform/tables/work_areas.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace tipsmith {
namespace {

using testing::FileSizeLimit;
using testing::ScratchDir;

std::string le16(unsigned v) {
    return {char(v & 0xff), char(v >> 8)};
}
std::string le32(unsigned v) {
    return le16(v & 0xffff) + le16(v >> 16);
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // std::tm counts years from 1900, so the three date bytes are that year offset, the month from
    // 1 and the day, which is the same date the writer stamps when run on the same day.
    return {char(tm.tm_year), char(tm.tm_mon + 1), char(tm.tm_mday)};
}

// Builds a 32-byte descriptor: 11 name bytes padded with zeros, the type, 4 zero bytes, the length
// and decimal bytes, and 14 zero bytes.
std::string descriptor(std::string name, char type, int len_byte, int dec_byte) {
    name.resize(11, '\0');
    return name + type + std::string(4, '\0') + char(len_byte) + char(dec_byte) +
           std::string(14, '\0');
}

// The bytes a HELP.DAT with these records must hold, written out field by field.
std::string help_dat_bytes(const std::vector<std::string>& records) {
    // The 32-byte header holds the record count at offset 4, a header length of 98 and a record
    // length of 151. The 98 is 32 bytes of header, two 32-byte descriptors and the two bytes 0x0d
    // 0x00. The 151 is one deletion-flag byte plus the 144-byte and 6-byte fields.
    std::string h =
        "\x03" + today() + le32(records.size()) + le16(98) + le16(151) + std::string(20, '\0');
    h += descriptor("TEXT", 'C', 144, 0) + descriptor("PRINTCODES", 'C', 6, 0);
    h += std::string("\x0d\x00", 2);
    for (const auto& r : records) h += r;
    return h + "\x1a";
}

void make_help_dat(WorkAreas& wa, const std::string& name) {
    // The field names are given in mixed case so the tests can check that they are stored in upper
    // case.
    wa.create(name, {{"Text", 'C', 144, 0}, {"Printcodes", 'C', 6, 0}});
}

TEST(DbfFile, WritesTheHelpDatabaseLayoutExactly) {
    ScratchDir dir;
    WorkAreas wa;
    make_help_dat(wa, "HELP.DAT");
    wa.close();
    EXPECT_EQ(MEMOREAD("HELP.DAT"), help_dat_bytes({}));

    wa.USE("HELP.DAT");
    Table& t = wa.current();
    t.APPEND_BLANK();
    t.REPLACE("TEXT", "#$$ First topic");
    t.REPLACE("PRINTCODES", "/");
    t.APPEND_BLANK();
    t.REPLACE("text", std::string(150, 'x'));  // cut to 144
    wa.close_all();

    // The leading blank is the live-record flag; the 15-character text is padded to 144 bytes,
    // then "/" is padded to 6.
    std::string r1 = " #$$ First topic" + std::string(144 - 15, ' ') + "/     ";
    std::string r2 = " " + std::string(144, 'x') + "      ";
    EXPECT_EQ(MEMOREAD("HELP.DAT"), help_dat_bytes({r1, r2}));
}

TEST(DbfFile, KeepsLongCharacterFieldsInTheLengthAndDecimalBytes) {
    ScratchDir dir;
    WorkAreas wa;
    wa.create("CAPTURES.DBF", {{"SUBJECT", 'C', 40, 0},
                               {"DEPTH", 'N', 2, 0},
                               {"WIDTH", 'N', 2, 0},
                               {"IMAGE", 'C', 4000, 0}});
    std::string image;
    for (int i = 0; i < 4000; ++i) image.push_back(char(i % 251 + 1));
    Table& t = wa.current();
    t.APPEND_BLANK();
    t.REPLACE("IMAGE", image);
    t.REPLACE("DEPTH", 25);
    wa.close();

    std::string bytes = MEMOREAD("CAPTURES.DBF");
    // The fourth descriptor begins at 32 + 3 × 32 = 128. A length of 4000 does not fit one byte,
    // so 4000 % 256 = 160 goes in the length byte and 4000 / 256 = 15 in the decimal byte.
    EXPECT_EQ(bytes.substr(32 * 4, 32), descriptor("IMAGE", 'C', 4000 % 256, 4000 / 256));
    // Offset 10 holds the record length, 1 + 40 + 2 + 2 + 4000 = 4045, which is too large for a
    // one-byte field length.
    EXPECT_EQ(bytes.substr(10, 2), le16(1 + 40 + 2 + 2 + 4000));

    wa.USE("captures");
    EXPECT_EQ(wa.current().fields()[3].len, 4000);
    EXPECT_EQ(wa.current().field("IMAGE"), image);
    EXPECT_EQ(wa.current().field("DEPTH"), "25");
}

// The guard byte at header length - 2 replaces the terminator; the header must
// still read alike, and updates must leave the header beyond byte 32 alone.
TEST(DbfFile, GuardedHeaderReadsLikeAnOpenOneAndTheGuardSurvivesEditing) {
    ScratchDir dir;
    WorkAreas wa;
    make_help_dat(wa, "HELP.DAT");
    wa.current().APPEND_BLANK();
    wa.current().REPLACE("TEXT", "one");
    wa.close();

    int h = FOPEN("help.dat", kFoReadWriteShared);
    ASSERT_GE(h, 0);
    // The guard byte sits at header length − 2 = 96, where the 0x0d terminator was.
    ASSERT_EQ(FSEEK(h, 98 - 2, 0), 96);
    ASSERT_EQ(FWRITE(h, std::string(1, '\0')), 1);
    ASSERT_TRUE(FCLOSE(h));
    std::string guarded = MEMOREAD("HELP.DAT");

    wa.USE("help.dat");
    Table& t = wa.current();
    ASSERT_EQ(t.fields().size(), 2u);
    EXPECT_EQ(t.fields()[1].name, "PRINTCODES");
    EXPECT_EQ(t.HEADER(), 98);
    EXPECT_EQ(t.field("TEXT").substr(0, 3), "one");
    t.REPLACE("TEXT", "changed");
    t.APPEND_BLANK();
    t.REPLACE("PRINTCODES", "/");
    wa.close();

    std::string after = MEMOREAD("HELP.DAT");
    // Bytes 32 to 97, the two descriptors and the guard byte, must come through the edits
    // unchanged. Only the count and date in the first 32 bytes may change.
    EXPECT_EQ(after.substr(32, 66), guarded.substr(32, 66));  // guard byte 0 at 96 included
    EXPECT_EQ(after[96], '\0');
    EXPECT_EQ(after.substr(4, 4), le32(2));
    // The file should be 98 + 2 × 151 + 1 = 401 bytes: the header, two records and the closing
    // 0x1a.
    EXPECT_EQ(after.size(), 98u + 2 * 151 + 1);
    EXPECT_EQ(after.back(), '\x1a');
}

TEST(DbfFile, ReadsHeadersWithTheSingleTerminatorByteOtherWritersUse) {
    ScratchDir dir;
    // The header length is 65, which is 32 + one 32-byte descriptor + a single 0x0d. The record
    // length is 4, a flag byte plus the 3-byte CODE, and " abc" is one live record.
    std::string file = "\x03" + today() + le32(1) + le16(65) + le16(4) + std::string(20, '\0') +
                       descriptor("CODE", 'C', 3, 0) + "\x0d" + " abc" + "\x1a";
    ASSERT_TRUE(MEMOWRIT("OTHER.DBF", file));
    WorkAreas wa;
    wa.USE("other");
    EXPECT_EQ(wa.current().field("CODE"), "abc");
    EXPECT_EQ(wa.current().LASTREC(), 1);
}

struct Damage {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* message;  // part of the expected description
};

TEST(DbfFile, DamagedFilesAreDatabaseErrorsNamingTheFile) {
    auto set16 = [](std::string& f, int at, unsigned v) { f.replace(at, 2, le16(v)); };
    // Each case damages the 401-byte two-record file. Offset 8 holds the header length, offset 10
    // the record length and offset 4 the count. A header length of 80 cuts the second descriptor
    // (bytes 64 to 95). Byte 32 is the start of the first descriptor, 43 its type byte and 48 its
    // length byte. Cutting 20 bytes leaves the second record incomplete.
    const Damage cases[] = {
        {"shorter than a header", [](std::string& f) { f.resize(20); }, "truncated"},
        {"header length past the end", [&](std::string& f) { set16(f, 8, 4000); }, "past the end"},
        {"header length too short", [&](std::string& f) { set16(f, 8, 40); }, "too short"},
        {"record length contradicts", [&](std::string& f) { set16(f, 10, 150); }, "contradicts"},
        {"descriptor cut by the header length", [&](std::string& f) { set16(f, 8, 80); },
         "runs past the header"},
        {"record count too large", [](std::string& f) { f.replace(4, 4, le32(3)); },
         "record count 3"},
        {"records cut short", [](std::string& f) { f.resize(f.size() - 20); }, "record count 2"},
        {"record count wrapped", [](std::string& f) { f.replace(4, 4, le32(0xffffffffu)); },
         "larger than the file"},
        {"not a table", [](std::string& f) { f[0] = 'x'; }, "not a dBASE III table"},
        {"no descriptors", [](std::string& f) { f[32] = 13; }, "no field descriptors"},
        {"zero-length field", [](std::string& f) { f[48] = 0; }, "length 0"},
        {"unknown field type", [](std::string& f) { f[43] = 'Q'; }, "unknown type"},
    };
    ScratchDir dir;
    {
        WorkAreas wa;
        make_help_dat(wa, "GOOD.DAT");
        wa.current().APPEND_BLANK();
        // The inner scope ends the WorkAreas, so GOOD.DAT is closed and written out before it is
        // read.
        wa.current().APPEND_BLANK();
    }
    const std::string good = MEMOREAD("GOOD.DAT");
    for (const Damage& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(MEMOWRIT("HELP.DAT", bytes));
        WorkAreas wa;
        try {
            wa.USE("HELP.DAT");
            ADD_FAILURE() << c.what << ": opened";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.cls, ErrorClass::Db) << c.what;
            EXPECT_NE(e.info.find("HELP.DAT"), std::string::npos) << c.what << ": " << e.info;
            EXPECT_NE(e.info.find(c.message), std::string::npos) << c.what << ": " << e.info;
        }
        // A refused open must not leave a half-read table selected.
        EXPECT_FALSE(wa.in_use()) << c.what;
    }
}

// Any damage to the header or the length of the file is either read as a
// table or refused as a database error; never a crash or a read past the end.
TEST(DbfFile, RandomDamageIsReadOrRefusedNeverMisread) {
    ScratchDir dir;
    {
        WorkAreas wa;
        make_help_dat(wa, "GOOD.DAT");
        for (int i = 0; i < 3; ++i) wa.current().APPEND_BLANK();
    }
    const std::string good = MEMOREAD("GOOD.DAT");
    // The fixed seed makes every round repeat the same way, so a failing round number can be
    // reproduced.
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 1 + int(rng() % 3); ++k)
            bytes[rng() % 98] = static_cast<char>(rng() % 256);
        if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
        ASSERT_TRUE(MEMOWRIT("HELP.DAT", bytes));
        WorkAreas wa;
        try {
            wa.USE("HELP.DAT");
            Table& t = wa.current();
            long seen = 0;
            for (t.GO_TOP(); !t.eof(); t.SKIP()) ++seen;
            EXPECT_EQ(seen, t.LASTREC()) << "round " << round;
            // Every record counted must lie wholly within the file as written. With this header
            // length and record length, 98 + seen × 151 bytes is where the last one ends.
            EXPECT_LE(98 + seen * 151, static_cast<long>(bytes.size())) << "round " << round;
        } catch (const SystemError& e) {
            EXPECT_EQ(e.cls, ErrorClass::Db) << "round " << round << ": " << e.info;
        }
    }
}

TEST(DbfFile, AFailedWriteIsAnErrorNotASuccess) {
    ScratchDir dir;
    WorkAreas wa;
    make_help_dat(wa, "HELP.DAT");
    Table& t = wa.current();
    {
        // A thousand 151-byte records come to about 151000 bytes, far past the 20000-byte limit,
        // so appending or closing has to fail while the limit holds.
        FileSizeLimit limit(20000);
        bool failed = false;
        try {
            for (int i = 0; i < 1000; ++i) {
                t.APPEND_BLANK();
                t.REPLACE("TEXT", "line");
            }
            wa.close();
        } catch (const SystemError& e) {
            failed = true;
            EXPECT_EQ(e.cls, ErrorClass::Db);
            EXPECT_NE(e.info.find("write error on HELP.DAT"), std::string::npos) << e.info;
            EXPECT_NE(e.os_error, 0);
        }
        EXPECT_TRUE(failed);
        EXPECT_FALSE(MEMOWRIT("BIG.TXT", std::string(30000, 'x')));
        int h = FCREATE("RAW.BIN");
        EXPECT_LT(FWRITE(h, std::string(30000, 'x')), 30000);
        FCLOSE(h);
    }
    EXPECT_FALSE(FILE("BIG.TXT"));
}

TEST(DbfFile, AFailedRebuildLeavesTheOldFileWhole) {
    ScratchDir dir;
    WorkAreas wa;
    make_help_dat(wa, "HELP.DAT");
    Table& t = wa.current();
    for (int i = 0; i < 200; ++i) {
        t.APPEND_BLANK();
        t.REPLACE("TEXT", "line " + std::to_string(i));
    }
    t.GOTO(1);
    t.DELETE();
    t.flush();
    const std::string before = MEMOREAD("HELP.DAT");
    {
        FileSizeLimit limit(10000);
        // The rebuilt file would be roughly 199 × 151 bytes, well past 10000, so PACK fails
        // partway.
        EXPECT_THROW(t.PACK(), SystemError);
    }
    EXPECT_EQ(MEMOREAD("HELP.DAT"), before);
    // HELP.DAT must be the only entry left, which shows the rebuild's working file was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace tipsmith
