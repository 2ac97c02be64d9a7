// A clean engine for each test: no scenes, no schedules, time and input reset, the log capture
// emptied and the random source seeded. Tests drive frames through a headless, deterministic App.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test {

/// Resets every engine singleton that tests touch.
void resetEngine(uint64_t seed = 1);

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Registers a scene built by `builder` and opens it at once.
    eng::Scene& openScene(const std::string& name, std::function<void(eng::Scene&)> builder = {});
    /// Runs `n` frames of the loop.
    void frames(int n = 1);
    eng::App& app() { return *app_; }

private:
    std::unique_ptr<eng::App> app_;
};

} // namespace test
