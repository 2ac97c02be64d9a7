// Camera rig: following with smoothing and look-ahead, clearing the target, impulses that shake
// the scene camera's object and come to rest.
#include "engine/core/Time.h"
#include "engine/fx/CameraImpulse.h"
#include "engine/fx/CameraImpulseSource.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

#include <cmath>

namespace {

// Puts three objects in a scene: the rig that carries the virtual camera, the scene camera it
// drives, and a leader to follow. Rig and camera start at the same place, so a later difference
// between the two is shake.
class CameraRig : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Impulses are kept outside the scene, so they are cleared before and after each test; a
        // shake left over from one test would move the camera in the next.
        eng::CameraImpulse::clear();
        scene = &openScene("S");
        rig = scene->createObject("CM vcam1");
        rig->transform().setPosition({0, 0, -10});
        camera = scene->createObject("Main Camera");
        camera->transform().setPosition({0, 0, -10});
        camera->addComponent<eng::Camera>(); // the rig finds the scene's camera by itself
        target = scene->createObject("Leader");
        vcam = rig->addComponent<eng::VirtualCamera>();
    }
    void TearDown() override {
        eng::CameraImpulse::clear();
        EngineFixture::TearDown();
    }
    eng::Vec3 cam() const { return camera->transform().position(); }

    eng::Scene* scene = nullptr;
    eng::GameObject* rig = nullptr;
    eng::GameObject* camera = nullptr;
    eng::GameObject* target = nullptr;
    eng::VirtualCamera* vcam = nullptr;
};

TEST_F(CameraRig, FirstFramingSnapsThenFollowsSmoothly) {
    // With the leader at (10, 2), the offset puts the first framing at (14, 3), and z stays at the
    // camera's own -10.
    vcam->settings().offset = {4, 1};
    vcam->settings().damping = {0.5f, 0.5f};
    target->transform().setPosition({10, 2, 0});
    vcam->setFollow(target);
    frames(1);
    EXPECT_EQ(cam(), (eng::Vec3{14, 3, -10})) << "snapped, depth kept";

    target->transform().setPosition({20, 2, 0});
    frames(1);
    float x1 = cam().x;
    EXPECT_GT(x1, 14);
    EXPECT_LT(x1, 24) << "smoothed, not rigid";
    frames(29); // half a second: 99% of the gap is closed
    EXPECT_NEAR(cam().x, 24, 0.1);
    EXPECT_EQ(rig->transform().position().xy(), cam().xy()) << "no shake: both agree";

    vcam->settings().damping = {0, 0};
    target->transform().setPosition({30, 5, 0});
    frames(1);
    EXPECT_EQ(cam().xy(), (eng::Vec2{34, 6})) << "zero damping follows rigidly";

    // Damping is still zero here, so a running rig would jump to 54 in one frame; staying at 34
    // can only come from the stopped clock.
    eng::Time::setTimeScale(0);
    target->transform().setPosition({50, 5, 0});
    frames(10);
    EXPECT_EQ(cam().xy(), (eng::Vec2{34, 6})) << "paused: the rig holds";
}

TEST_F(CameraRig, ClearingTheTargetKeepsTheCameraWhereItIs) {
    vcam->settings().damping = {0.3f, 0.3f};
    vcam->setFollow(target);
    // The target moves on each frame, so the camera is still trailing it with some speed when the
    // follow is cleared. Smoothing that kept that speed would show up below as drift.
    for (int i = 0; i < 30; ++i) {
        target->transform().setPosition({float(i), -float(i) * 0.5f, 0});
        frames(1);
    }
    eng::Vec3 held = cam();
    vcam->clearFollow();
    target->transform().setPosition({100, -100, 0});
    frames(30);
    EXPECT_EQ(cam(), held);
    EXPECT_EQ(vcam->follow(), nullptr);

    // A destroyed target is as good as a cleared one.
    vcam->setFollow(target);
    frames(1);
    eng::Vec3 moving = cam();
    EXPECT_NE(moving, held) << "follows again once a target is set";
    eng::GameObject::destroy(target);
    frames(5);
    EXPECT_EQ(cam(), moving);
}

TEST_F(CameraRig, LookAheadLeadsInTheDirectionOfTravel) {
    // Without damping there is no lag to subtract, so the distance between camera and leader is
    // the look-ahead alone: 12 units per second times 0.5 s gives 6.
    vcam->settings().damping = {0, 0};
    vcam->settings().lookAheadTime = 0.5f;
    vcam->settings().lookAheadSmoothing = 0.1f;
    vcam->setFollow(target);
    const float speed = 12; // units per second, as a runner
    // Two seconds of steady travel, 0.2 units a frame, give the 0.1 s smoothing ample time to
    // settle.
    for (int i = 0; i <= 120; ++i) {
        target->transform().setPosition({speed * float(i) / 60.0f, 0, 0});
        frames(1);
    }
    float lead = cam().x - target->transform().position().x;
    EXPECT_NEAR(lead, speed * 0.5f, 0.2f) << "sees half a second ahead";
    EXPECT_NEAR(cam().y, 0, 1e-4) << "no vertical look-ahead by default";

    // Handing over to a new leader at the same place keeps the view steady.
    eng::GameObject* next = scene->createObject("NewLeader");
    next->transform().setPosition(target->transform().position());
    // The lead is about 6 units here. Dropping it because the new leader has not moved yet would
    // jump the view by that much, far beyond the 0.5 allowed.
    float before = cam().x;
    vcam->setFollow(next);
    frames(1);
    EXPECT_NEAR(cam().x, before, 0.5f);
}

TEST_F(CameraRig, ImpulseShakesTheCameraObjectAndDecaysToRest) {
    vcam->setFollow(target);
    frames(1);
    eng::GameObject* enemy = scene->createObject("Enemy");
    enemy->transform().setPosition({5, 0, 0});
    auto* cis = enemy->addComponent<eng::CameraImpulseSource>();
    cis->generateImpulse(enemy->transform().position(), {1, 1, 0});

    float peak = 0;
    for (int i = 0; i < 12; ++i) {
        frames(1);
        // The rig holds the framing and the camera object holds framing plus shake, so their
        // difference is the shake itself.
        peak = std::max(peak, (cam().xy() - rig->transform().position().xy()).length());
        EXPECT_EQ(rig->transform().position().xy(), (eng::Vec2{0, 0}))
            << "the rig itself stays framed; only the camera object shakes";
    }
    EXPECT_GT(peak, 0.05f);
    frames(30);
    EXPECT_EQ(cam().xy(), (eng::Vec2{0, 0})) << "back at rest, exactly";
    EXPECT_EQ(eng::CameraImpulse::activeCount(), 0u);

    // Far away: not felt. Many at once: bounded.
    cis->generateImpulse({500, 0, 0}, {1, 1, 0});
    frames(3);
    EXPECT_EQ(cam().xy(), (eng::Vec2{0, 0}));
    // The forty sources lie between x = 0 and x = 6, near the camera and all raised before the
    // next frame, so their shakes add up and must be held at maxShake.
    for (int i = 0; i < 40; ++i)
        cis->generateImpulse({float(i % 7), 0, 0}, {1, 1, 0});
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_LE(vcam->shake().length(), vcam->settings().maxShake + 1e-5f);
    }
}

TEST_F(CameraRig, ShakeIsTheSameEveryRun) {
    // Both runs start with no impulses, a reset clock and the camera back at its start, so
    // anything else that fed the shake would make the traces differ.
    auto trace = [&] {
        eng::CameraImpulse::clear();
        eng::Time::reset();
        camera->transform().setPosition({0, 0, -10});
        std::vector<eng::Vec2> out;
        eng::CameraImpulse::generate({}, {3, 1, 0}, {1, 1, 0});
        for (int i = 0; i < 20; ++i) {
            frames(1);
            out.push_back(cam().xy());
        }
        return out;
    };
    EXPECT_EQ(trace(), trace());
}

TEST_F(CameraRig, WithoutAnOutputTheRigObjectShakesAndKeepsItsFraming) {
    EXPECT_EQ(vcam->output(), camera);
    eng::GameObject::destroy(camera);
    frames(1);
    EXPECT_EQ(vcam->output(), nullptr) << "no camera left in the scene";
    vcam->settings().damping = {0, 0};
    target->transform().setPosition({2, 3, 0});
    vcam->setFollow(target);
    frames(1);
    eng::CameraImpulse::generate({}, {2, 3, 0}, {0, 2, 0});
    frames(3);
    EXPECT_NE(rig->transform().position().xy(), (eng::Vec2{2, 3}));
    // The rig's own transform now carries the shake. Were it read back as the framing, each frame
    // would add its shake to the next, so the framing is kept apart and the rig can return to
    // exactly (2, 3).
    EXPECT_EQ(vcam->framedPosition(), (eng::Vec2{2, 3})) << "the shake does not creep in";
    frames(40);
    EXPECT_EQ(rig->transform().position().xy(), (eng::Vec2{2, 3}));

    // Moving the rig by hand (a scene placing it) is taken as the new framing.
    vcam->clearFollow();
    rig->transform().setPosition({-7, 1, -10});
    frames(2);
    EXPECT_EQ(rig->transform().position().xy(), (eng::Vec2{-7, 1}));
}

} // namespace
