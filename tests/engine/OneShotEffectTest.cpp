// One-shot effects remove themselves once every piece has played.
#include "AnimTestSkeleton.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Template.h"
#include "engine/fx/OneShotEffect.h"
#include "engine/fx/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

// Builds effects from templates, steps whole frames and asks through an eng::Ref whether the
// object still exists. The helper gives one burst whose end is set by its particles' lifetime, so
// the moment the last piece ends is known. The frame counts fall just before and just after that
// moment.
class OneShot : public test::EngineFixture {};

eng::ParticleSettings spark(float lifetime) {
    eng::ParticleSettings s;
    s.looping = false;
    s.duration = 0.1f;
    s.rateOverTime = 0;
    s.bursts = {{0, 6}};
    s.lifetime = lifetime;
    return s;
}

TEST_F(OneShot, DestroysItselfWhenParticlesAndAnimationsHaveEnded) {
    auto data = animtest::makeSkeleton();
    // The pieces end at about 0.3, 0.5 and 0.6 s, and the longest sits on a child, so the effect
    // must look below its own object.
    eng::Template hit{"hit - blue 1", [&](eng::GameObject& root) {
                          root.addComponent<eng::ParticleSystem>(spark(0.3f));
                          auto* ring = root.scene()->createObject("Ring", &root);
                          ring->addComponent<eng::ParticleSystem>(spark(0.6f));
                          auto* sa = root.addComponent<eng::SkeletonAnimation>(data);
                          sa->setInitialAnimation("Attack", false); // 0.5 s
                          root.addComponent<eng::OneShotEffect>();
                      }};
    openScene("S");
    eng::Ref<eng::GameObject> fx = eng::instantiate(&hit, {3, 1, 0});
    frames(33); // 0.55 s: the skeleton is done, the ring's sparks are not
    EXPECT_TRUE(fx);
    frames(6);
    EXPECT_FALSE(fx) << "gone once the longest piece ended";
}

TEST_F(OneShot, LoopingPiecesNeedALifetimeBound) {
    eng::Template loop{"Loop", [](eng::GameObject& root) {
                           root.addComponent<eng::ParticleSystem>();
                           root.addComponent<eng::OneShotEffect>(1.0f);
                       }};
    openScene("S");
    eng::Ref<eng::GameObject> fx = eng::instantiate(&loop, {});
    // 55 frames are 0.92 s, short of the 1 s bound; ten more make 1.08 s.
    frames(55);
    EXPECT_TRUE(fx);
    frames(10);
    EXPECT_FALSE(fx);
}

} // namespace
