// Fixture for tests of the world's behaviours: the game's physics layers, a scene with a
// hand-moved party (WorldParty) and, on demand, the small test map (WorldTestMap). The
// game-state record starts from its start values, as in every test.
#pragma once

#include "support/EngineFixture.h"
#include "support/WorldParty.h"

#include <memory>
#include <vector>

class FloorObjectController;
class StageObjectController;

namespace test {

class WorldFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens an empty scene "World" with the party, its leader at `leaderAt`.
    eng::Scene& openWorld(eng::Vec3 leaderAt = {});
    /// Creates the test map in the open world (its first segment is laid at once).
    StageObjectController& createMap();

    /// What a segment was when it was laid (it may be removed later).
    struct Laid {
        FloorObjectController* foc = nullptr;
        int kind = -1;
        eng::Vec3 position;
        float rotation = 0;
        float halfWidth = 0;
        bool appearenemy = false, appearcrystal = false;
    };
    /// The segment laid last on the test map.
    Laid lastLaid() const;
    /// Moves the leader just past the centre of the last segment, runs one frame (the generator
    /// lays the next one) and a second one (the new segment populates itself).
    Laid layNext();
    /// The live children of the map container `name`.
    std::vector<eng::GameObject*> contents(const char* name) const;

    eng::Scene* scene = nullptr;
    std::unique_ptr<WorldParty> party;
    StageObjectController* soc = nullptr;
};

} // namespace test
