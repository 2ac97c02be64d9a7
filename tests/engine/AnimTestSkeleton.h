// A small skeleton for animation tests: root > body > arm, two slots, and animations whose
// values are easy to predict (linear ramps of whole degrees).
//
//   "Run"    1.0 s: body rotates 0 -> 90 -> 0, arm 0 -> 30; events "step" at 0.25 and 0.75
//   "Idle"   1.0 s: body rotates to 180 and back (for crossfades against "Run")
//   "Attack" 0.5 s: arm rotates 0 -> 90; "FireGunShot1" 0.1, "FireGunShot2" 0.3,
//            "endOfAttack" at the end (0.5)
//   "Blink"  0.4 s: slot "body" switches to "closed" at 0.2; colour goes to half alpha
//   "Start"  0.5 s: an event "begin" at 0
#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/render/VectorArt.h"

#include <memory>

namespace animtest {

inline eng::VectorArt unitSquare(eng::Color c) {
    eng::VectorArt art{"square", {}};
    eng::VectorShape square;
    square.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    square.fill = c;
    art.add(square);
    return art;
}

inline std::shared_ptr<eng::SkeletonData> makeSkeleton() {
    auto d = std::make_shared<eng::SkeletonData>("TestFigure");
    int root = d->addBone({.name = "root"});
    int body = d->addBone({.name = "body", .parent = root, .position = {0, 1}});
    int arm = d->addBone({.name = "arm", .parent = body, .position = {0.5f, 0.5f}, .length = 1});
    int bodySlot = d->addSlot({.name = "body", .bone = body});
    d->addAttachment(bodySlot, "open", unitSquare({1, 0, 0, 1}));
    d->addAttachment(bodySlot, "closed", unitSquare({0, 0, 1, 1}));
    int armSlot = d->addSlot({.name = "arm", .bone = arm});
    d->addAttachment(armSlot, "arm", unitSquare({0, 1, 0, 1}), {0, -0.1f}, 0, {1, 0.2f});
    d->addEvent({.name = "step", .intValue = 7, .floatValue = 0.5f, .stringValue = "left"});
    for (const char* name : {"FireGunShot1", "FireGunShot2", "endOfAttack", "begin"})
        d->addEvent({.name = name});

    eng::Animation run("Run", 1.0f);
    run.rotate("body").key(0, 0).key(0.5f, 90).key(1.0f, 0);
    run.rotate("arm").key(0, 0).key(1.0f, 30);
    run.event(0.25f, "step").event(0.75f, "step", {{}, {}, std::string("right")});
    d->addAnimation(std::move(run));

    eng::Animation idle("Idle", 1.0f);
    idle.rotate("body").key(0, 180).key(1.0f, 180);
    d->addAnimation(std::move(idle));

    eng::Animation attack("Attack", 0.5f);
    attack.rotate("arm").key(0, 0).key(0.5f, 90);
    attack.event(0.1f, "FireGunShot1").event(0.3f, "FireGunShot2").event(0.5f, "endOfAttack");
    d->addAnimation(std::move(attack));

    eng::Animation blink("Blink", 0.4f);
    blink.attachment("body").key(0.2f, "closed");
    blink.color("body").key(0, {1, 1, 1, 1}).key(0.4f, {1, 1, 1, 0.5f});
    d->addAnimation(std::move(blink));

    eng::Animation start("Start", 0.5f);
    start.event(0, "begin");
    d->addAnimation(std::move(start));
    return d;
}

} // namespace animtest
