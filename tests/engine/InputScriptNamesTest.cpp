// Names in recorded taps, drags and texts come back as they were recorded, whatever they hold.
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

} // namespace
