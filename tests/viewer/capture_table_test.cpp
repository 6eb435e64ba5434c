// The capture table: its exact file layout, record reuse, deletion, and
// reading damaged tables without going past a field.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/console/keys.h"
#include "platform/tables/dbf_file.h"
#include "platform/tables/table.h"
#include "support/files.h"
#include "viewer/capture_table.h"
#include "viewer_fixture.h"

namespace tipsmith {
namespace {

namespace fs = std::filesystem;
using testing::text_at;
using testing::ViewerTest;

std::string le16(int v) {
    return {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
}

std::string descriptor(const std::string& name, char type, int len_byte, int dec_byte) {
    std::string d = name;
    d.resize(11, '\0');
    d += type;
    d += std::string(4, '\0');
    d += static_cast<char>(len_byte);
    d += static_cast<char>(dec_byte);
    d += std::string(14, '\0');
    return d;
}

// A capture record as the file holds it, deletion flag first.
std::string record(const std::string& subject, const std::string& depth, const std::string& width,
                   const std::string& image, char flag = ' ') {
    std::string r(1, flag);
    std::string s = subject;
    s.resize(40, ' ');
    std::string img = image;
    img.resize(4000, ' ');
    return r + s + depth + width + img;
}

std::string image_of(char ch, int cells, int attr = 30) {
    std::string s;
    for (int i = 0; i < cells; ++i) s += std::string{ch, static_cast<char>(attr)};
    return s;
}

struct CaptureTableTest : ViewerTest {
    CaptureTableTest() {
        // Scratch files of the table's creation go to a directory of ours.
        const char* old = std::getenv("TMPDIR");
        old_tmpdir = old != nullptr ? old : "";
        fs::create_directory("tmp");
        setenv("TMPDIR", (fs::current_path() / "tmp").c_str(), 1);
    }
    ~CaptureTableTest() override {
        if (old_tmpdir.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmpdir.c_str(), 1);
    }

    // Stores one capture through the module as G_WF does.
    long store(const std::string& subject, char ch) {
        CaptureTableScope scope(rt);
        EXPECT_TRUE(scope.open(true));
        Capture c{subject, 2, 3, image_of(ch, 6)};
        long rec = store_capture(scope.table(), c);
        EXPECT_TRUE(scope.close());
        return rec;
    }
    std::string file() { return testing::read_file("CAPTURES.DBF"); }
    std::string record_bytes(int n) { return file().substr(162 + (n - 1) * 4045, 4045); }

    std::string old_tmpdir;
};

TEST_F(CaptureTableTest, FirstCaptureCreatesTheTableWithItsHeaderAndTheDummyPanel) {
    const int entry_area = areas.SELECT();
    EXPECT_EQ(store("First", 'a'), 2);
    EXPECT_EQ(areas.SELECT(), entry_area);
    EXPECT_FALSE(areas.in_use());

    const std::string f = file();
    ASSERT_EQ(f.size(), 162u + 2 * 4045 + 1);
    EXPECT_EQ(f[0], 3);
    EXPECT_EQ(f.substr(4, 4), le16(2) + le16(0));
    EXPECT_EQ(f.substr(8, 4), le16(162) + le16(4045));
    EXPECT_EQ(f.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(f.substr(32, 130),
              descriptor("SUBJECT", 'C', 40, 0) + descriptor("DEPTH", 'N', 2, 0) +
                  descriptor("WIDTH", 'N', 2, 0) + descriptor("IMAGE", 'C', 160, 15) + "\r" +
                  std::string(1, '\0'));
    EXPECT_EQ(f.back(), 26);

    // The dummy panel, cell by cell: 180 cells in attribute 63, the text in
    // cells 61 to 118.
    std::string dummy;
    const std::string text = "You may edit this dummy panel to create a block to insert.";
    for (int i = 0; i < 180; ++i) {
        dummy += (i >= 61 && i <= 118) ? text[i - 61] : ' ';
        dummy += '\x3f';
    }
    EXPECT_EQ(record_bytes(1), record("<Dummy panel>", " 3", "60", dummy));
    EXPECT_EQ(record_bytes(2), record("First", " 2", " 3", image_of('a', 6)));

    // No scratch structure table is left anywhere it could have been made.
    EXPECT_FALSE(fs::exists("_GRABTMP.DBF"));
    EXPECT_TRUE(fs::is_empty("tmp"));
}

TEST_F(CaptureTableTest, ADeletedRecordIsReusedOnlyWhereDeletedRecordsAreShown) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        fs::remove("CAPTURES.DBF");
        areas.set_deleted_hidden(hidden);
        store("One", 'a');
        store("Two", 'b');
        {
            CaptureTableScope scope(rt);
            ASSERT_TRUE(scope.open(false));
            scope.table().GOTO(2);
            scope.table().DELETE();
        }
        EXPECT_EQ(store("Three", 'c'), hidden ? 4 : 2);
        EXPECT_EQ(record_bytes(2), hidden ? record("One", " 2", " 3", image_of('a', 6), '*')
                                          : record("Three", " 2", " 3", image_of('c', 6)));
    }
}

// Of two captures with one description, the one chosen goes; a record that
// no longer holds the description shown is left alone.
TEST_F(CaptureTableTest, DeletionAsksThenRemovesTheChosenRecordAndRenumbers) {
    store("Shared", 'a');  // record 2 (record 1 is the dummy panel)
    store("Other", 'b');
    store("Shared", 'c');
    CaptureTableScope scope(rt);
    ASSERT_TRUE(scope.open(false));
    Table& t = scope.table();

    backend.keys({'n'});
    EXPECT_EQ(delete_capture(rt, t, 4, "Shared"), CaptureDeletion::kDeclined);
    EXPECT_EQ(t.LASTREC(), 4);

    const struct {
        long recno;
        const char* subject;
    } strays[] = {{3, "Shared"}, {9, "Shared"}, {0, "Shared"}, {4, "Missing"}};
    for (const auto& stray : strays) {
        backend.keys({'y'});
        EXPECT_EQ(delete_capture(rt, t, stray.recno, stray.subject), CaptureDeletion::kNotFound)
            << stray.recno << " " << stray.subject;
        EXPECT_EQ(t.LASTREC(), 4);
    }

    backend.keys({'Y'});
    EXPECT_EQ(delete_capture(rt, t, 4, "Shared  "), CaptureDeletion::kDeleted);
    ASSERT_EQ(t.LASTREC(), 3);
    t.GOTO(2);
    EXPECT_EQ(read_capture(t).IMAGE, image_of('a', 6));
    t.GOTO(3);
    EXPECT_EQ(read_capture(t).SUBJECT, "Other");
    EXPECT_TRUE(scope.close());
    EXPECT_EQ(file().size(), 162u + 3 * 4045 + 1);
    // The pack leaves no file beside the table.
    int files = 0;
    for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(CaptureTableTest, DamagedRecordsReadWithinTheirFields) {
    // Other field sizes: a 3-digit DEPTH, a short IMAGE, no WIDTH field.
    WorkAreas wa;
    wa.create("CAPTURES.DBF",
              {{"SUBJECT", 'C', 10, 0}, {"DEPTH", 'N', 3, 0}, {"IMAGE", 'C', 7, 0}});
    Table& t = wa.current();
    t.APPEND_BLANK();
    t.REPLACE("SUBJECT", std::string("a\x01\x1b[2Jb"));
    t.REPLACE("DEPTH", 99.0);
    t.REPLACE("IMAGE", "xXyY");
    Capture c = read_capture(t);
    EXPECT_EQ(c.SUBJECT, std::string("a\x01\x1b[2Jb"));
    EXPECT_EQ(shown_subject(c.SUBJECT), "a  [2Jb");
    EXPECT_EQ(c.DEPTH, 25);
    EXPECT_EQ(c.WIDTH, 0);
    EXPECT_EQ(c.IMAGE, "");
    EXPECT_FALSE(is_capture_table(t));
    wa.close_all();

    // The capture layout with values out of range, written as raw bytes.
    {
        DbfFile f = DbfFile::create("CAPTURES.DBF", captures::fields());
        for (const char* sizes : {"-3 5", "xx99", " 299"}) {
            std::string rec = record("", std::string(sizes, 2), std::string(sizes + 2, 2),
                                     image_of('q', 100) + std::string(3899, '\0') + "Z");
            f.append(rec);
        }
        f.close();
    }
    wa.USE("CAPTURES.DBF");
    Table& u = wa.current();
    u.GOTO(1);
    EXPECT_EQ(read_capture(u).DEPTH, 0);
    EXPECT_EQ(read_capture(u).IMAGE, "");
    u.GOTO(2);
    EXPECT_EQ(read_capture(u).DEPTH, 0);
    u.GOTO(3);
    c = read_capture(u);
    ASSERT_EQ(c.DEPTH, 2);
    ASSERT_EQ(c.WIDTH, 80);
    // Rows keep the stored stride of 99 cells; cells past the data are
    // whatever the field holds, and never bytes after it.
    EXPECT_EQ(c.IMAGE.size(), 320u);
    EXPECT_EQ(c.IMAGE.substr(0, 160), image_of('q', 80));
    EXPECT_EQ(c.IMAGE.substr(160, 2), std::string("q\x1e"));
    EXPECT_TRUE(is_capture_table(u));
}

TEST_F(CaptureTableTest, ATableHeldElsewhereAsksToRetry) {
    store("One", 'a');
    int fd = ::open("CAPTURES.DBF", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    con.clear_screen();
    // Ignored keys, then "Y" with the file still held, then "n".
    backend.keys({'x', 'Y', 'n'});
    {
        CaptureTableScope scope(rt);
        EXPECT_FALSE(scope.open(true));
    }
    EXPECT_EQ(backend.pending(), 0u);  // "Y" tried again and asked again
    const Screen& asked = backend.frames.at(backend.frames.size() - 1);
    EXPECT_EQ(text_at(asked, 0, 65, 12), "Retry (Y/N)?");
    EXPECT_NE(testing::trimmed_row(asked, 0).find("open error"), std::string::npos);
    EXPECT_EQ(testing::trimmed_row(con.screen(), 0), "");  // row 0 put back

    // Released, it opens without a question.
    close(fd);
    CaptureTableScope scope(rt);
    EXPECT_TRUE(scope.open(true));
    EXPECT_EQ(scope.table().LASTREC(), 2);
}

}  // namespace
}  // namespace tipsmith
