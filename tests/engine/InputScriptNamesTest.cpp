// Names in recorded taps, drags and texts come back as they were recorded, whatever they hold;
// wheel lines read back as written and a wheel without a whole, non-zero turn is refused.
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScriptNames, EveryNameReadsBackAsRecorded) {
    // A line may end in a carriage return (a script saved on Windows); a name that holds one must
    // not lose it, nor a name with blanks, quotes or a comment sign its rest.
    for (const std::string name : {"onPauseButtonPressed", "two words", "say \"hi\"", "a#b",
                                   "back\\slash", "e\r", "e\rx", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(name));
        eng::ScriptEvent tap;
        tap.kind = eng::ScriptEvent::Kind::Tap;
        tap.frame = 7;
        tap.name = name;
        const std::string line = eng::InputScript::format(tap);
        std::string error;
        auto back = eng::InputScript::parse(line + "\n", &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->events().size(), 1u);
        EXPECT_EQ(back->events()[0].name, name);
        EXPECT_EQ(eng::InputScript::format(back->events()[0]), line);
    }
}

TEST(InputScriptLines, WheelLinesReadBackAndBadOnesAreRefused) {
    std::string error;
    auto good =
        eng::InputScript::parse("5 wheel CharacterScroll -2\n9 wheel \"two words\" 3\n", &error);
    ASSERT_TRUE(good) << error;
    ASSERT_EQ(good->events().size(), 2u);
    EXPECT_EQ(good->events()[0].notches, -2);
    EXPECT_EQ(eng::InputScript::format(good->events()[0]), "5 wheel CharacterScroll -2");
    EXPECT_EQ(eng::InputScript::format(good->events()[1]), "9 wheel \"two words\" 3");
    for (const char* bad : {"5 wheel CreditScroll 0", "5 wheel CreditScroll", "5 wheel X 1.5",
                            "5 wheel", "5 wheel X 1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::InputScript::parse(std::string(bad) + "\n", &error));
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

} // namespace
