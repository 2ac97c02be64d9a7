// Saving must survive the process dying at any moment: a child saves in a loop and is killed at
// random points; after every kill the file on disk must load as a complete record, the last one
// saved or the one before it, never a mix, a truncated file or nothing.
#include "engine/core/Log.h"
#include "game/state/GlobalController.h"
#include "game/state/SaveFileHooks.h"
#include "game/state/binarySaveLoad.h"
#include "support/TempDataDir.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using G = GlobalController;
using B = binarySaveLoad;

namespace {

// Record number i; the array length varies so that files differ in size as well as content.
G::GameData recordNumber(int32_t i) {
    G::GameData d;
    d.GD_totalstarcnt = i;
    d.GD_highmileage = i * 3;
    d.GD_bgmvolume = float(i % 10) / 10.0f;
    d.GD_sevolume = float(i % 7) / 7.0f;
    d.GD_viberation = i % 2 == 0;
    d.GD_characterlevel.resize(size_t(20 + i % 9));
    for (size_t k = 0; k < d.GD_characterlevel.size(); ++k)
        d.GD_characterlevel[k] = int32_t(k) + i;
    d.GD_langsetting = i % 2;
    return d;
}

} // namespace

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFile) {
    testsupport::TempDataDir dir;
    B::restoreStartValues();
    SaveFileHooks::prepare();
    ASSERT_EQ(B::Save(G::filename, recordNumber(0)), B::Success);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> pause(0, 4000); // microseconds
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int32_t last = 0;
    int kills = 0;
    while (kills < 150 && std::chrono::steady_clock::now() < deadline) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log::setEchoEnabled(false);
            for (int32_t i = last + 1;; ++i)
                B::Save(G::filename, recordNumber(i));
        }
        ::usleep(useconds_t(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        std::optional<G::GameData> loaded;
        ASSERT_EQ(B::Load(G::filename, loaded), B::Success) << "after kill " << kills;
        ASSERT_TRUE(loaded);
        const int32_t n = loaded->GD_totalstarcnt;
        ASSERT_EQ(*loaded, recordNumber(n))
            << "a record mixed from two saves, after kill " << kills;
        ASSERT_GE(n, last) << "an older file came back";
        last = n;
    }
    EXPECT_GE(kills, 20);
    EXPECT_GT(last, 0) << "the children never finished a save";
    B::restoreStartValues();
}
