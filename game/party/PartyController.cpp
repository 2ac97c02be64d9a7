#include "game/party/PartyController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"

#include <algorithm>
#include <string>

float PartyController::CHARACTER_DISTANCE_X = 3.0f;
float PartyController::CHARACTER_DISTANCE_Y = 0.5f;

namespace {

/// The record has no party array before a run was ever set up (a run scene opened directly);
/// the party then starts one, as the start of a run would.
void ensurePartyArray() {
    if (GlobalController::partymemberid.size() < size_t(GlobalController::MAXPARTYMEMBER))
        GlobalController::partymemberid.resize(size_t(GlobalController::MAXPARTYMEMBER), 0);
}

} // namespace

PlayerControllerParent* PartyController::member(int slot) const {
    if (slot < 0 || size_t(slot) >= partymember.size()) return nullptr;
    eng::GameObject* obj = partymember[size_t(slot)].get();
    return obj ? obj->getComponent<PlayerControllerParent>() : nullptr;
}

void PartyController::awake() {
    partymember.assign(size_t(GlobalController::MAXPARTYMEMBER), nullptr);
    nowplayercnt = 0;
    ensurePartyArray();
    if (GlobalController::nowplayercnt == 0) {
        addMember(GlobalController::selectedplayerid);
        return;
    }
    // A later map: the same line, oldest first, so the same member leads.
    int count = std::min(GlobalController::nowplayercnt, GlobalController::MAXPARTYMEMBER);
    std::vector<int32_t> ids(GlobalController::partymemberid.begin(),
                             GlobalController::partymemberid.begin() + count);
    for (int32_t id : ids)
        addMember(id);
}

void PartyController::addMember(int characternum) {
    if (nowplayercnt == GlobalController::MAXPARTYMEMBER) return;
    const eng::Template* tmpl = characternum >= 0 && size_t(characternum) < playercharacter.size()
                                    ? playercharacter[size_t(characternum)]
                                    : nullptr;
    if (!tmpl) {
        eng::Log::error("PartyController: no character template for character number " +
                        std::to_string(characternum));
        return;
    }

    eng::Vec3 spawn = transform().position();
    eng::Vec2 velocity{0, 0};
    if (partymember[0]) {
        if (PlayerControllerParent* leader = member(nowplayercnt - 1)) {
            spawn = leader->transform().position();
            if (leader->rb) velocity = leader->rb->velocity();
        }
    }

    ++nowplayercnt;
    eng::GameObject* obj = eng::instantiate(tmpl, spawn, 0, &gameObject());
    if (!obj) {
        --nowplayercnt;
        return;
    }
    obj->setName("Player" + std::to_string(nowplayercnt));
    PlayerControllerParent* pc = obj->getComponent<PlayerControllerParent>();
    if (!pc) {
        eng::Log::error("PartyController: template '" + tmpl->name +
                        "' has no character behaviour");
        eng::GameObject::destroy(obj);
        --nowplayercnt;
        return;
    }
    if (pc->rb) pc->rb->setVelocity(velocity);
    pc->setPlayable(true);
    partymember[size_t(nowplayercnt - 1)] = obj;
    setVitrualCamera();
    if (nowplayercnt > 1) setAddPartyPosition();
    ensurePartyArray();
    GlobalController::partymemberid[size_t(nowplayercnt - 1)] = characternum;
}

void PartyController::setAddPartyPosition() {
    PlayerControllerParent* leader = member(nowplayercnt - 1);
    if (!leader) return;
    eng::Vec3 l = leader->transform().position();
    for (int i = nowplayercnt - 2; i >= 0; --i) {
        PlayerControllerParent* m = member(i);
        if (!m) continue;
        m->transform().setPosition({l.x - CHARACTER_DISTANCE_X * float(nowplayercnt - 1 - i),
                                    l.y + CHARACTER_DISTANCE_Y, l.z});
        m->setPlayable(false);
    }
}

void PartyController::addRandomMember() {
    // The last two roster cards are not characters; a character without a template (a save
    // from a longer roster) cannot join either.
    int n = int(GlobalController::characterlevel.size()) - 2;
    n = std::min(n, int(playercharacter.size()));
    std::vector<int> candidates;
    for (int j = 0; j < n; ++j) {
        if (GlobalController::characterlevel[size_t(j)] == 0) continue;
        bool inParty = false;
        for (int k = 0; k < nowplayercnt && size_t(k) < GlobalController::partymemberid.size(); ++k)
            if (GlobalController::partymemberid[size_t(k)] == j) inParty = true;
        if (!inParty) candidates.push_back(j);
    }
    if (candidates.empty() || nowplayercnt == GlobalController::MAXPARTYMEMBER) return;
    // The upper bound is excluded: with several candidates the last one never joins.
    int k = eng::Random::range(0, int(candidates.size()) - 1);
    addMember(candidates[size_t(k)]);
}

void PartyController::removeMember() {
    removeMember(nowplayercnt - 1);
    eng::Log::info("now:" + std::to_string(nowplayercnt));
}

void PartyController::removeMember(int index) {
    if (PlayerControllerParent* lost = member(nowplayercnt - 1))
        firstcharapos = lost->transform().position();
    --nowplayercnt;

    if (GlobalController::nowcombo > GlobalController::bestcombo)
        GlobalController::bestcombo = GlobalController::nowcombo;
    GlobalController::nowcombo = 0;
    eng::Log::info("bestcombo:" + std::to_string(GlobalController::bestcombo) +
                   ": combo:" + std::to_string(GlobalController::nowcombo) +
                   ": knockout:" + std::to_string(GlobalController::nowknockout));

    if (nowplayercnt <= 0) {
        // The slot keeps the lost character until it destroys itself.
        setGameOver();
        return;
    }
    // Past the goal the line was already handed to the next map; a member lost on the way out
    // is gone and must not come back there.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_STAGECLEAR)
        GlobalController::nowplayercnt = nowplayercnt;
    setRemovePartyPosition();
    setVitrualCamera();
    if (PlayerControllerParent* leader = member(nowplayercnt - 1)) {
        leader->setPlayable(true);
        leader->setInvincibleTime();
    }
    if (index >= 0 && size_t(index) < partymember.size()) partymember[size_t(index)] = nullptr;
}

void PartyController::setRemovePartyPosition() {
    eng::Vec3 p = firstcharapos;
    for (int i = int(partymember.size()) - 1; i >= 0; --i) {
        eng::GameObject* obj = partymember[size_t(i)].get();
        if (!obj) continue;
        eng::Vec3 q = obj->transform().position();
        obj->transform().setPosition(p);
        p = q;
    }
}

void PartyController::setJumpPos(float pos) {
    for (int i = 0; i < nowplayercnt; ++i)
        if (PlayerControllerParent* m = member(i)) m->setJumpQueue(pos);
}

void PartyController::setVitrualCamera() {
    if (nowplayercnt < 1) return;
    if (!vcamera) {
        eng::Log::warning("PartyController: no virtual camera to follow the leader");
        return;
    }
    if (PlayerControllerParent* leader = member(nowplayercnt - 1))
        vcamera->setFollow(&leader->gameObject());
    // The whole line is framed with the leader, as far as the camera's framing allows.
    std::vector<eng::GameObject*> line;
    for (int i = 0; i < nowplayercnt; ++i)
        if (PlayerControllerParent* m = member(i)) line.push_back(&m->gameObject());
    vcamera->setGroup(line);
}

eng::Vec3 PartyController::getPlayerPosition() {
    int slot = nowplayercnt - 1;
    if (slot >= 0 && size_t(slot) < partymember.size())
        if (eng::GameObject* leader = partymember[size_t(slot)].get())
            return leader->transform().position();
    return transform().position();
}

int PartyController::getPlayerCnt() {
    return nowplayercnt;
}

void PartyController::pushJumpButton() {
    if (nowplayercnt < 1) return;
    if (PlayerControllerParent* leader = member(nowplayercnt - 1)) leader->Jump();
}

void PartyController::pushAttackButton() {
    if (nowplayercnt < 1) return;
    if (PlayerControllerParent* leader = member(nowplayercnt - 1)) leader->Attack();
}

void PartyController::setGameOver() {
    // A run ends once. A leader that fell off the map leads until the board opens and can still
    // be hit down there; its loss must not pay the run's stars into the total a second time.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_GAMEOVER) return;
    eng::Log::info("end");
    GlobalController::nowgamemode = GlobalController::MODE_GAME_GAMEOVER;
    // A combo still running when the leader falls off the map was never broken by a loss; it
    // is the run's best as much as one that was, and the board shows and registers bestcombo.
    if (GlobalController::nowcombo > GlobalController::bestcombo)
        GlobalController::bestcombo = GlobalController::nowcombo;
    GlobalController::totalstarcnt += GlobalController::getstarcnt;
    if (GlobalController::gettotalmileage > GlobalController::highmileage)
        GlobalController::highmileage = GlobalController::gettotalmileage;
    invoke(&PartyController::gotoRankingScene, 3.0f);
}

void PartyController::gotoRankingScene() {
    GlobalController::clearQuestCount();
    eng::SceneManager::load("RankingBoard");
}
