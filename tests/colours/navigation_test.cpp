// Alt-T and "/" in the colour editor: a topic chosen from the topic list
// becomes the working line; "/" finds the next line holding a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colours/colour_editor.h"
#include "editor_fixture.h"
#include "platform/console/keys.h"
#include "support/screen_strings.h"

namespace tipsmith::testing {
namespace {

constexpr int kDown = key::kDown, kEnter = key::kEnter, kEsc = key::kEsc, kAltT = key::kAltT;

std::vector<int> typed(const std::string& s) {
    return std::vector<int>(s.begin(), s.end());
}
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Topics T1 (lines 1 to 25), T2 (26 to 31), T3 (32 to 40).
struct Navigation : EditorTest {
    void SetUp() override {
        compile(help_text({24, 5, 8}));
        open();
    }
    long working() const { return editor->view().shown.front(); }
    std::string message() const { return at(0, 0, 80); }
};

TEST_F(Navigation, AltTShowsTheTopicListAndTheChosenHeadingBecomesTheWorkingLine) {
    press({kAltT, kDown, kEnter});
    bool listed = false;
    for (const Screen& s : backend.frames)
        listed = listed || (s.text(3, 34, 13) == " HELP TOPICS " && s.text(6, 22, 8) == "Topic T2");
    EXPECT_TRUE(listed);
    EXPECT_EQ(working(), rec(26));
    EXPECT_EQ(at(12, 1, 14), "#$$Topic T2   ");
    EXPECT_EQ(at(13, 1, 9), "T2 line 1");
    EXPECT_NE(at(3, 34, 13), " HELP TOPICS ");  // the list put the screen back

    // The list starts on the working line's topic: Enter keeps T2, Down
    // goes to T3; Esc changes nothing.
    press({kDown, kAltT, kEnter});
    EXPECT_EQ(working(), rec(26));
    press({kAltT, kDown, kEnter});
    EXPECT_EQ(working(), rec(32));
    press({kAltT, kEsc});
    EXPECT_EQ(working(), rec(32));
    EXPECT_EQ(editor->view().mode, ColourEditor::Mode::kScrolling);
    EXPECT_TRUE(backend.tones.empty());
}

// The topic list's own search ("/" inside the list) looks through the help
// lines of the HELP.DAT being edited; the topic chosen there is gone to.
TEST_F(Navigation, TheTopicListsSearchWorksOverTheEditedHelp) {
    press(std::vector<int>{kAltT, '/'} + typed("T3 line 2") + std::vector<int>{kEnter, kEnter});
    EXPECT_EQ(working(), rec(32));
    EXPECT_EQ(editor->view().mode, ColourEditor::Mode::kScrolling);
}

TEST_F(Navigation, SlashFindsTheNextLineHoldingTheTextAndGoesRoundWithATone) {
    const struct {
        std::vector<int> keys;
        long line;  // the working line after
        std::string said;
        std::size_t tones;
    } steps[] = {
        {std::vector<int>{'/'} + typed("LINE 3") + std::vector<int>{kEnter}, 4, "Found in line 4",
         0},
        {{'/', kEnter}, 29, "Found in line 29", 0},  // the last text again
        {{'/', kEnter}, 35, "Found in line 35", 0},
        {{'/', kEnter}, 4, "Found in line 4, searching on from the first line", 1},
    };
    for (const auto& s : steps) {
        press(s.keys);
        EXPECT_EQ(working(), rec(static_cast<int>(s.line))) << s.said;
        EXPECT_EQ(message(), padded(s.said, 80));
        EXPECT_EQ(backend.tones.size(), s.tones) << s.said;
    }
    EXPECT_EQ(backend.tones.back(), (ToneRecord{300, 1}));
}

TEST_F(Navigation, ATextInNoLineOrAnEmptyTextIsSaidAndTheWindowStays) {
    press({'/', kEnter});
    EXPECT_EQ(message(), padded("Nothing to find: type the text to look for", 80));
    EXPECT_EQ(working(), rec(1));
    press(std::vector<int>{'/'} + typed("zebra") + std::vector<int>{kEnter});
    EXPECT_EQ(message(), padded("\"zebra\" is in no help line", 80));
    EXPECT_EQ(working(), rec(1));
    EXPECT_EQ(backend.tones.size(), 2u);
    press(std::vector<int>{'/'} + typed("x") + std::vector<int>{kEsc});
    EXPECT_EQ(working(), rec(1));
    press({kDown});
    EXPECT_EQ(message(), padded("", 80));
    EXPECT_EQ(working(), rec(2));
}

}  // namespace
}  // namespace tipsmith::testing
