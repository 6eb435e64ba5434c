// xterm's mouse reports through the key decoder: the SGR (1006) and X10
// forms, what is dropped, and a burst of wheel notches.
#include "platform/console/mouse_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/key_decoder.h"
#include "platform/console/keys.h"
#include "support/byte_strings.h"

namespace tipsmith {
namespace {

using testing::visible;

// Every code the bytes decode to, dropped sequences (code 0) included, with
// the wait for more bytes run out at the end as a terminal's would.
std::vector<int> decode_all(std::string bytes) {
    const KeyTable table = KeyTable::builtin();
    std::vector<int> codes;
    while (!bytes.empty()) {
        DecodedKey d = decode_key(bytes, table, false);
        if (d.status == DecodedKey::Status::NeedMore) d = decode_key(bytes, table, true);
        EXPECT_EQ(d.status, DecodedKey::Status::Key) << visible(bytes);
        EXPECT_GT(d.length, 0u) << visible(bytes);
        if (d.length == 0) break;
        codes.push_back(d.code);
        bytes.erase(0, d.length);
    }
    return codes;
}

int event(MouseKind kind, int row, int col, int notches = 1) {
    return mouse_code({kind, row, col, notches});
}

constexpr auto kPress = MouseKind::kPress;
constexpr auto kRelease = MouseKind::kRelease;
constexpr auto kUp = MouseKind::kWheelUp;
constexpr auto kDown = MouseKind::kWheelDown;

struct Case {
    std::string bytes;
    std::vector<int> codes;  // 0: a report dropped
};

void expect_decoded(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.codes) << visible(c.bytes);
}

TEST(MouseReports, SgrFormGivesCellsFromZero) {
    expect_decoded({
        {"\033[<0;1;1M", {event(kPress, 0, 0)}},
        {"\033[<0;80;25M", {event(kPress, 24, 79)}},
        {"\033[<0;10;5m", {event(kRelease, 4, 9)}},
        {"\033[<64;3;7M", {event(kUp, 6, 2)}},
        {"\033[<65;3;7M", {event(kDown, 6, 2)}},
        {"\033[<16;12;8M", {event(kPress, 7, 11)}},  // with Ctrl held
        {"\033[<1;3;3M", {0}},                       // middle button
        {"\033[<2;3;3M", {0}},                       // right button
        {"\033[<32;3;3M", {0}},                      // motion
        {"\033[<66;3;3M", {0}},                      // sideways wheel
    });
}

TEST(MouseReports, X10FormCountsFromByte32) {
    expect_decoded({
        {"\033[M !!", {event(kPress, 0, 0)}},
        {"\033[M#*%", {event(kRelease, 4, 9)}},
        {"\033[M`#'", {event(kUp, 6, 2)}},
        {"\033[Ma#'", {event(kDown, 6, 2)}},
        {"\033[M p9", {event(kPress, 24, 79)}},
        {"\033[M@#'", {0}},  // motion with the left button: dropped
    });
}

TEST(MouseReports, ReportsOutsideTheScreenAreDropped) {
    expect_decoded({
        {"\033[<0;81;1M", {0}},
        {"\033[<0;1;26M", {0}},
        {"\033[<0;0;5M", {0}},
        {"\033[<65;200;3M", {0}},
        {"\033[M q!", {0}},
        {"\033[M !:", {0}},
        {"\033[M  !", {0}},  // column 0 is no cell
    });
}

// A report broken by a byte that cannot be in it is dropped up to that byte,
// which is read as a key; a report cut short by the wait is dropped whole.
TEST(MouseReports, BrokenAndTruncatedReportsLeaveTheKeysAfterThem) {
    expect_decoded({
        {"\033[<0;1q", {0, 'q'}},
        {"\033[<0;5Mx", {0, 'x'}},               // two numbers: dropped with its end
        {"\033[<;1;1Mx", {0, 'x'}},              // an empty number
        {"\033[<0;1;1;1Mx", {0, 'x'}},           // four numbers
        {"\033[<00000;1;1Mx", {0, 'x'}},         // too long a number
        {"\033[<0;1\033[A", {0, key::kUp}},      // cut by the next key
        {"\033[M\033[B", {0, key::kDown}},       // X10 cut by the next key
        {"\033[M !\rq", {0, key::kEnter, 'q'}},  // a control byte breaks X10
        {"\033[<0;12;", {0}},                    // truncated
        {"\033[M !", {0}},                       // truncated
        {"q\033[<65;3;3Mq", {'q', event(kDown, 2, 2), 'q'}},
    });
}

TEST(MouseReports, AnUnfinishedReportWaitsForMore) {
    const KeyTable table = KeyTable::builtin();
    for (std::string bytes : {"\033[<", "\033[<0;12", "\033[<64;1;1", "\033[M", "\033[M !"})
        EXPECT_EQ(decode_key(bytes, table, false).status, DecodedKey::Status::NeedMore)
            << visible(bytes);
}

// A burst of notches comes as few events, none over kMaxNotches, whose
// notches add up; a change of direction starts a new event.
TEST(MouseReports, WheelBurstsAreTakenTogether) {
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += i % 2 ? "\033[<65;10;4M" : "\033[M\x61*%";
    const std::vector<int> codes = decode_all(burst + "q");
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), 'q');
    int notches = 0;
    for (std::size_t i = 0; i + 1 < codes.size(); ++i) {
        const std::optional<MouseEvent> e = mouse_event(codes[i]);
        ASSERT_TRUE(e.has_value()) << i;
        EXPECT_EQ(e->kind, kDown);
        EXPECT_LE(e->notches, kMaxNotches);
        notches += e->notches;
    }
    EXPECT_EQ(notches, 1000);
    EXPECT_LE(codes.size(), 1000u / kMaxNotches + 2);

    expect_decoded({{"\033[<65;1;1M\033[<65;1;1M\033[<64;1;1M\033[<0;1;1M",
                     {event(kDown, 0, 0, 2), event(kUp, 0, 0), event(kPress, 0, 0)}}});
}

TEST(MouseEvents, CodesRoundTripAndNeverMeetAKey) {
    for (MouseEvent e : {MouseEvent{kPress, 0, 0, 1}, MouseEvent{kRelease, 24, 79, 1},
                         MouseEvent{kUp, 12, 40, kMaxNotches}, MouseEvent{kDown, 5, 77, 3}})
        EXPECT_EQ(mouse_event(mouse_code(e)), e);
    for (int k : {0, 1, 27, 255, key::kShiftTab, key::kAlt0, key::kAltF1, key::F(12), -100000})
        EXPECT_FALSE(mouse_event(k).has_value()) << k;
}

}  // namespace
}  // namespace tipsmith
