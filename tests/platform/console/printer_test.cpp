#include "platform/console/printer.h"

#include <gtest/gtest.h>

namespace tipsmith {
namespace {

TEST(PrinterStream, PositionsAsAPlainByteStream) {
    PrinterStream p;
    auto sink = std::make_unique<MemoryPrinterSink>();
    auto* mem = sink.get();
    p.attach(std::move(sink));
    ASSERT_TRUE(p.say(0, 2, "ab"));  // right within the row: blanks
    ASSERT_TRUE(p.say(2, 1, "c"));   // two rows down: CR LF each, column reset
    ASSERT_TRUE(p.say(2, 0, "d"));   // an earlier column: CR, then blanks
    ASSERT_TRUE(p.say(1, 0, "e"));   // a row above: eject first
    EXPECT_EQ(mem->data, "  ab\r\n\r\n c\rd\f\r\r\ne");
    ASSERT_TRUE(p.eject());
    EXPECT_EQ(p.row(), 0);
    EXPECT_EQ(mem->data.substr(mem->data.size() - 2), "\f\r");
}

TEST(PrinterStream, ReportsAFailedWrite) {
    PrinterStream p;
    auto sink = std::make_unique<MemoryPrinterSink>();
    sink->fail = true;
    p.attach(std::move(sink));
    EXPECT_FALSE(p.say(0, 0, "x"));
}

}  // namespace
}  // namespace tipsmith
