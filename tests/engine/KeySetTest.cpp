// The engine's keys: every key has one script name that reads back as itself, the platform's key
// codes land on the keys they are labelled with, and scripts name any key.
#include "engine/platform/Events.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using eng::Key;

// Walks every value below Key::Count, so a newly added key without a name, or with one already
// taken, fails here. A shared name could not read back as both keys.
TEST(KeySet, EveryKeyHasOneNameThatReadsBack) {
    std::set<std::string> seen;
    for (int i = 0; i < int(Key::Count); ++i) {
        Key k = Key(i);
        std::string name = eng::Input::keyName(k);
        EXPECT_NE(name, "?") << i;
        EXPECT_TRUE(seen.insert(name).second) << "two keys are named " << name;
        EXPECT_EQ(eng::Input::keyFromName(name), k) << name;
        // A blank would split the name into two script words, "#" would start a comment and a
        // quote would open a quoted name.
        EXPECT_EQ(name.find_first_of(" \t#\""), std::string::npos)
            << name << " must be one script word";
    }
    EXPECT_EQ(eng::Input::keyFromName("n"), std::nullopt) << "names are upper case";
    EXPECT_EQ(eng::Input::keyFromName(""), std::nullopt);
}

// Several codes may share a key, as both Enter keys do, while keypad digits stay apart from the
// number row. SDL numbers keypad 0 after keypad 9, so 0, 1 and 9 are all tried. Codes with no
// engine key give nullopt.
TEST(KeySet, PlatformKeyCodesLandOnTheirKeys) {
    struct Case {
        SDL_Keycode code;
        std::optional<Key> key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_n, Key::N},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_F1, Key::F1},
        {SDLK_F11, Key::F11},
        {SDLK_F12, Key::F12},
        {SDLK_KP_0, Key::Keypad0},
        {SDLK_KP_1, Key::Keypad1},
        {SDLK_KP_9, Key::Keypad9},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_RETURN, Key::Enter},
        {SDLK_SPACE, Key::Space},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_UP, Key::Up},
        {SDLK_F13, std::nullopt},
        {SDLK_VOLUMEUP, std::nullopt},
    };
    for (auto& c : cases)
        EXPECT_EQ(eng::Events::keyFromPlatform(c.code), c.key) << SDL_GetKeyName(c.code);
}

TEST(KeySet, ScriptsNameAnyKeyAndRefuseUnknownOnes) {
    std::string err;
    auto s = eng::InputScript::parse("3 key F11\n4 key LEFT_SHIFT # run\n5 key 7\n", &err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->events().size(), 3u);
    EXPECT_EQ(s->events()[0].key, Key::F11);
    EXPECT_EQ(s->events()[1].key, Key::LeftShift);
    EXPECT_EQ(s->events()[2].key, Key::Num7);
    // Formatting writes the event alone, so the comment after it is not kept.
    EXPECT_EQ(eng::InputScript::format(s->events()[1]), "4 key LEFT_SHIFT");

    // In order: no name, a shift without its side, lower case, and two names on one line.
    for (const char* bad : {"1 key\n", "1 key SHIFT\n", "1 key f11\n", "1 key N M\n"}) {
        err.clear();
        EXPECT_FALSE(eng::InputScript::parse(bad, &err)) << bad;
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(err.rfind("line 1: ", 0), 0u) << bad << " -> " << err;
    }
}

TEST(KeySet, AKeyGoesDownOncePerFrameInPressOrder) {
    // Input keeps its state between calls, so it is reset here and again at the end, where Escape
    // and N are still held.
    eng::Input::reset();
    eng::Input::beginFrame();
    eng::Input::pressKey(Key::Escape);
    eng::Input::pressKey(Key::N);
    eng::Input::releaseKey(Key::N);
    eng::Input::pressKey(Key::N); // pressed twice in one frame: down once
    EXPECT_EQ(eng::Input::keysPressed(), (std::vector<Key>{Key::Escape, Key::N}));
    // A new frame empties the list of pressed keys but keeps what is held, which is why the
    // repeated press of Escape does not count.
    eng::Input::beginFrame();
    eng::Input::pressKey(Key::Escape); // still held: not down again
    EXPECT_TRUE(eng::Input::keysPressed().empty());
    EXPECT_TRUE(eng::Input::keyHeld(Key::Escape));
    eng::Input::reset();
}

} // namespace

namespace {

// Takes each button from value to name, through a parsed script line, and back to the same text,
// so a new button without a usable script name fails.
TEST(PadButtons, ScriptsNameEveryPadButton) {
    for (int i = 0; i < int(eng::PadButton::Count); ++i) {
        auto b = eng::PadButton(i);
        std::string name = eng::Input::padName(b);
        EXPECT_EQ(eng::Input::padFromName(name), b) << name;
        std::string err;
        auto s = eng::InputScript::parse("7 pad " + name + "\n", &err);
        ASSERT_TRUE(s) << err;
        EXPECT_EQ(s->events()[0].kind, eng::ScriptEvent::Kind::Pad);
        EXPECT_EQ(eng::InputScript::format(s->events()[0]), "7 pad " + name);
    }
    std::string err;
    EXPECT_FALSE(eng::InputScript::parse("7 pad TRIGGER\n", &err));
    EXPECT_EQ(err.rfind("line 1: ", 0), 0u) << err;
}

} // namespace
