// A party for world tests: the object "PartyController" with one leader, "Player1" (tag and
// layer "Player", a small solid box, a character behaviour that does nothing), that tests move by
// hand. It fills the party's slots the way the party does, so floor generation, distance removal
// and the background see a leader at the place the test chose; empty() leaves the party with
// nobody in it. The party's own set-up finds no character templates here and adds nobody.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Scene;
}
class PartyController;

namespace test {

class WorldParty {
public:
    /// Builds the party object at the origin with its leader at `leaderAt`.
    explicit WorldParty(eng::Scene& scene, eng::Vec3 leaderAt = {});

    PartyController& controller() const;
    eng::GameObject& leader() const;
    /// Moves the leader (its world position).
    void moveLeaderTo(eng::Vec3 p) const;
    /// No member left: the leader slot is cleared and the count is 0.
    void empty() const;

private:
    eng::Ref<eng::GameObject> party_;
    eng::Ref<eng::GameObject> leader_;
};

} // namespace test
