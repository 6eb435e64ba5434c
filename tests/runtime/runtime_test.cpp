#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include "support/test_screen.h"

namespace tipsmith {
namespace {

// Records what reached it and gives every failure back to the caller.
struct Recorder : ErrorRouter {
    bool handle(const SystemError& e) override {
        names.push_back(e.name);
        return false;
    }
    std::vector<std::string> names;
};

struct RuntimeTest : ::testing::Test, testing::TestScreen {
    Recorder router;
    void SetUp() override { rt.errors = &router; }
};

void fail() {
    throw SystemError(ErrorClass::Db, "corrupt");
}

TEST_F(RuntimeTest, AFailureIsReportedInTheProcedureItHappenedIn) {
    ProcScope outer(rt, "HLPUTIL");
    {
        ProcScope p(rt, "LDHELPMU");
        // Thrown in the procedure's own body.
        EXPECT_FALSE(rt.guarded([] { fail(); }));
        // Thrown in a procedure it calls, which the failure leaves.
        EXPECT_FALSE(rt.guarded([&] {
            ProcScope inner(rt, "DISKATTRIB");
            fail();
        }));
    }
    // Once reported, the place does not stick to the next failure.
    EXPECT_FALSE(rt.guarded([] { fail(); }));
    EXPECT_EQ(router.names, (std::vector<std::string>{"LDHELPMU", "DISKATTRIB", "HLPUTIL"}));
    EXPECT_EQ(rt.procs.size(), 1u);
}

TEST_F(RuntimeTest, AFailureThatLeavesEveryProcedureStillNamesTheInnermost) {
    bool caught = false;
    try {
        ProcScope a(rt, "HLPUTIL");
        ProcScope b(rt, "USEHELP");
        fail();
    } catch (const SystemError& e) {
        caught = true;
        EXPECT_EQ(rt.located(e).name, "USEHELP");
    }
    EXPECT_TRUE(caught);
    EXPECT_TRUE(rt.procs.empty());
    // A thrower that names its procedure keeps it; with nothing running the
    // failure is from start-up.
    SystemError named(ErrorClass::Misc, "x");
    named.name = "MAKEHELP";
    EXPECT_EQ(rt.located(named).name, "MAKEHELP");
    EXPECT_EQ(rt.located(SystemError(ErrorClass::Misc, "x")).name, "<startup>");
}

TEST_F(RuntimeTest, ScreenVariablesLastAsLongAsTheirScreen) {
    auto names = [&] {
        std::vector<std::string> out;
        for (const MemVar& v : router.screen_variables()) out.push_back(v.name);
        return out;
    };
    {
        ScreenVariables editor(rt, [] { return std::vector<MemVar>{MemVar::numeric("TOP", 3)}; });
        {
            ScreenVariables frame(rt, [] {
                return std::vector<MemVar>{MemVar::numeric("RROW", 4), MemVar::numeric("RCOL", 9)};
            });
            EXPECT_EQ(names(), (std::vector<std::string>{"TOP", "RROW", "RCOL"}));
        }
        EXPECT_EQ(names(), (std::vector<std::string>{"TOP"}));
    }
    EXPECT_TRUE(names().empty());
    // Without a router (a host that routes nothing) a screen registers nowhere.
    rt.errors = nullptr;
    ScreenVariables alone(rt, [] { return std::vector<MemVar>{MemVar::numeric("TOP", 3)}; });
}

}  // namespace
}  // namespace tipsmith
