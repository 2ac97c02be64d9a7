// The online services as the game starts them from its settings.
#include "content/online/OnlineSetup.h"
#include "apps/partyline/BackendChoice.h"
#include "engine/platform/Settings.h"
#include "game/online/OnlineServices.h"
#include "support/HomeFixture.h"

#include <cstdint>
#include <limits>

namespace {

using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;

class OnlineSetupTest : public test::HomeFixture {};

// A time limit too large for the clock is a long wait, never one that has already run out.
TEST_F(OnlineSetupTest, AnyTimeLimitInTheSettingsLetsCallsFinish) {
    for (int64_t seconds :
         {int64_t(1), int64_t(100'000'000'000'000'000), std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(seconds);
        eng::Settings::set(content::online::kTimeoutSeconds, seconds);
        OnlineServices::setBackend(partyline::chooseBackend());
        auto r = call<Result<std::vector<Record>>>(
            [&](auto done) { OnlineServices::backend()->find(FindQuery("HiScore"), done); });
        EXPECT_TRUE(r.ok()) << r.error().message;
    }
}

} // namespace
