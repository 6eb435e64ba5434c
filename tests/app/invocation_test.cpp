/*
 * Checks read_invocation against a table of command lines, one case per line of words. Each case
 * gives the words, the verb name expected (empty when no verb is found), the words left once the
 * verb word is taken out (in their given order), and the problem text expected (empty when the
 * line is usable). Cases with a problem still check the verb and the words, so a rejected line
 * keeps its verb when one was found, as in "compile extra".
 */
#include "app/invocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tipsmith {
namespace {

// Each command line: the verb that runs ("" for the utility full screen) with
// the words it reads, or the usage error (exit status 2) naming the word.
TEST(Invocation, CommandLinesRunTheirVerbOrNameTheWordThatCannotBeUsed) {
    // An empty verb stands for no verb, and an empty problem for an accepted line. The word taken
    // as the verb never appears in words: {"PATH=x/", "compile"} leaves {"PATH=x/"}, while in
    // {"compile", "rewrite"} the second verb stays among the words.
    struct Case {
        std::vector<std::string> args;
        std::string verb;
        std::vector<std::string> words;
        std::string problem;
    };
    const std::vector<Case> cases{
        {{}, "", {}, ""},
        {{"FRAG=OFF", "mono=on"}, "", {"FRAG=OFF", "mono=on"}, ""},
        {{"FRAG=OFF MONO=ON"}, "", {"FRAG=OFF MONO=ON"}, ""},
        // A key anywhere in a word counts, as the utility reads its options.
        {{"XFRAG=OFF"}, "", {"XFRAG=OFF"}, ""},
        {{"compile"}, "compile", {}, ""},
        {{"PATH=x/", "compile"}, "compile", {"PATH=x/"}, ""},
        {{"charset=utf8", "rewrite", "PATH=x/"}, "rewrite", {"charset=utf8", "PATH=x/"}, ""},
        {{"PATH=x/", "--help"}, "--help", {"PATH=x/"}, ""},
        {{"--output=m.prn", "PATH=x/", "print", "--title=A B"},
         "print",
         {"--output=m.prn", "PATH=x/", "--title=A B"},
         ""},
        {{"CONTEXT=k", "view"}, "view", {"CONTEXT=k"}, ""},
        {{"PATH=x/", "rewrite", "--force"}, "rewrite", {"PATH=x/", "--force"}, ""},
        {{"compile", "--forse"}, "compile", {"--forse"}, "unknown switch \"--forse\""},
        {{"PATH=x/", "PATH=x/", "compile"}, "compile", {"PATH=x/", "PATH=x/"}, ""},
        {{"PATH=/tmp", "PATH=/tmp/"}, "", {"PATH=/tmp", "PATH=/tmp/"}, ""},
        {{"CHARSET=auto", "CHARSET=437"}, "", {"CHARSET=auto", "CHARSET=437"}, ""},

        {{"compil"}, "", {"compil"}, "\"compil\" is neither a verb nor an option"},
        {{"FRAG=OFF", "PATHS"},
         "",
         {"FRAG=OFF", "PATHS"},
         "\"PATHS\" is neither a verb nor an option"},
        {{"FRAG=OFF junk"}, "", {"FRAG=OFF junk"}, "\"junk\" is neither a verb nor an option"},
        {{"--hlep"}, "", {"--hlep"}, "unknown switch \"--hlep\""},
        {{"compile", "extra"}, "compile", {"extra"}, "\"extra\" is not an option of compile"},
        {{"compile", "FOO=1"}, "compile", {"FOO=1"}, "\"FOO=1\" is not an option of compile"},
        {{"rewrite", "-v"}, "rewrite", {"-v"}, "unknown switch \"-v\""},
        {{"compile", "rewrite"},
         "compile",
         {"rewrite"},
         "\"rewrite\": one verb at a time (compile comes first)"},
        {{"CHARSET=EBCDIC"},
         "",
         {"CHARSET=EBCDIC"},
         "\"CHARSET=EBCDIC\" names no character set (AUTO, UTF8 or CP437)"},
        {{"compile", "CHARSET="},
         "compile",
         {"CHARSET="},
         "\"CHARSET=\" names no character set (AUTO, UTF8 or CP437)"},
        {{"PATH=a/", "compile", "PATH=b/"},
         "compile",
         {"PATH=a/", "PATH=b/"},
         "\"PATH=b/\" gives another help folder than \"PATH=a/\" (one PATH= at a time)"},
        {{"path=a/ xpath=A/"},
         "",
         {"path=a/ xpath=A/"},
         "\"xpath=A/\" gives another help folder than \"path=a/\" (one PATH= at a time)"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Each failure is labelled with the words in brackets, so their boundaries show: [FRAG=OFF
        // MONO=ON] is one word, [FRAG=OFF][MONO=ON] two.
        for (const std::string& w : c.args) shown += "[" + w + "]";
        const Invocation got = read_invocation(c.args);
        // A null verb pointer is compared as the empty name, so it matches the cases that expect
        // no verb.
        EXPECT_EQ(got.verb == nullptr ? "" : std::string(got.verb->name), c.verb) << shown;
        EXPECT_EQ(got.words, c.words) << shown;
        EXPECT_EQ(got.problem, c.problem) << shown;
    }
}

}  // namespace
}  // namespace tipsmith
