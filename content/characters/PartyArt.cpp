#include "content/characters/PartyArt.h"

#include "engine/anim/SkeletonData.h"
#include "game/state/GlobalController.h"

#include <array>
#include <string>

namespace content::characters {

namespace {

// The rig every figure shares, with the timing the party relies on: a looping run, two short
// jump poses, a fall, the attack with the character's own events, and an idle loop.
std::shared_ptr<const eng::SkeletonData> makeFigure(int charanum) {
    auto d = std::make_shared<eng::SkeletonData>("Character" + std::to_string(charanum));
    int root = d->addBone({.name = "root"});
    int hip = d->addBone({.name = "hip", .parent = root, .position = {0, 0.9f}});
    d->addBone({.name = "arm", .parent = hip, .position = {0, 0.5f}, .length = 0.5f});

    eng::Animation run("Run", 0.5f);
    run.translate("hip").key(0, {0, 0}).key(0.25f, {0, 0.08f}).key(0.5f, {0, 0});
    d->addAnimation(std::move(run));
    for (const char* name : {"JumpUp1", "JumpUp2"}) {
        eng::Animation up(name, 0.3f);
        up.rotate("arm").key(0, 0).key(0.3f, 40);
        d->addAnimation(std::move(up));
    }
    eng::Animation down("JumpDown", 0.4f);
    down.rotate("arm").key(0, 40).key(0.4f, 10);
    d->addAnimation(std::move(down));
    eng::Animation idle("Idle", 1.2f);
    idle.translate("hip").key(0, {0, 0}).key(0.6f, {0, 0.03f}).key(1.2f, {0, 0});
    d->addAnimation(std::move(idle));

    float length = charanum == GlobalController::Nimbrett ? 0.6f : 0.45f;
    eng::Animation attack("Attack", length);
    attack.rotate("arm").key(0, 0).key(length * 0.4f, -100).key(length, 0);
    switch (charanum) {
    case GlobalController::Dravina:
        d->addEvent({.name = "FireGunShot1"});
        d->addEvent({.name = "FireGunShot2"});
        attack.event(0.12f, "FireGunShot1").event(0.3f, "FireGunShot2");
        break;
    case GlobalController::Galvessa:
        d->addEvent({.name = "originalAttack"});
        attack.event(0.18f, "originalAttack");
        break;
    case GlobalController::Hestrel:
        d->addEvent({.name = "originalThrowAttack"});
        attack.event(0.25f, "originalThrowAttack");
        break;
    case GlobalController::Nimbrett:
        d->addEvent({.name = "endOfAttack"});
        attack.event(0.55f, "endOfAttack");
        break;
    default:
        break;
    }
    d->addAnimation(std::move(attack));
    return d;
}

} // namespace

std::shared_ptr<const eng::SkeletonData> figure(int charanum) {
    static std::array<std::shared_ptr<const eng::SkeletonData>, 18> figures;
    if (charanum < 0 || charanum >= int(figures.size())) return nullptr;
    auto& f = figures[size_t(charanum)];
    if (!f) f = makeFigure(charanum);
    return f;
}

eng::SpriteRef picture(AttackPicture) {
    return nullptr;
}

eng::SpriteRef particlePicture(AttackPicture) {
    return nullptr;
}

} // namespace content::characters
