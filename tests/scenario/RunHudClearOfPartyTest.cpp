// The map's name banner and the start prompt never lie over a party member: a party of four on
// the first map of a run (the prompt and the banner) and on a later map (the banner), through a
// first jump and a double jump, every frame either is on screen; and nothing of the HUD's band at
// the top (goal panel, counters, quest box, pause button) ever lies over the leader, through a
// double jump and through whole maps with steps up and down. What is compared is what is
// drawn: the boxes of the members' figures and name plates as their renderers draw them, and the
// boxes of the banner's and the prompt's pictures and texts on the canvas. Set
// PARTYLINE_SCREENSHOT_DIR to keep the PNGs of the tops of the two jumps for a look.
#include "content/Module.h"
#include "content/Registry.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "support/EngineFixture.h"
#include "support/ShotPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

using GC = GlobalController;

constexpr eng::Vec2 kCanvas{1920, 1080};

using test::shotPath;

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x0 > x1 || y0 > y1; }
    void add(eng::Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool overlaps(const Box& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << "] x [" << b.y0 << ".." << b.y1 << "]";
}

/// Draws what `o` and its children draw, as the render system does (draw shifts included).
void collect(const eng::GameObject& o, eng::DrawList& list, eng::Vec2 shift) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    // The dust kicked up behind the runner is no part of the figure.
    if (o.name() == "RunEffect") return;
    shift += o.drawShift();
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* d = dynamic_cast<eng::WorldDrawable*>(c.get())) {
            list.setShift(shift);
            d->draw(list);
        }
    }
    for (auto& ch : o.children())
        collect(*ch, list, shift);
}

/// Where a member shows on the canvas: the box around its figure and its name plate.
Box memberBox(const eng::GameObject& member, const eng::Camera& cam) {
    eng::DrawList list;
    list.setPixelScale(cam.pixelsPerUnit(kCanvas));
    list.setView(cam.viewBounds(kCanvas));
    eng::Vec2 shift{};
    for (const eng::GameObject* p = member.parent(); p; p = p->parent())
        shift += p->drawShift();
    collect(member, list, shift);
    Box b;
    for (const eng::Vertex& v : list.vertices()) {
        eng::Vec2 c = cam.worldToCanvas({v.pos.x, v.pos.y, 0}, kCanvas);
        b.add(c);
    }
    return b;
}

/// The boxes of every picture and text of a HUD piece that is on screen.
void hudBoxes(const eng::GameObject& o, std::vector<std::pair<std::string, Box>>& out) {
    if (!o.activeInHierarchy()) return;
    const auto* img = o.getComponent<eng::Image>();
    const auto* label = o.getComponent<eng::Label>();
    const bool drawn = (img && img->color.a > 0) || (label && !label->text.empty());
    if (const auto* rt = o.getComponent<eng::RectTransform>(); rt && drawn) {
        eng::Rect r = rt->canvasBounds();
        Box b;
        b.add({r.x, r.y});
        b.add({r.x + r.w, r.y + r.h});
        out.emplace_back(o.name(), b);
    }
    for (auto& ch : o.children())
        hudBoxes(*ch, out);
}

class RunHudClearOfParty : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::registerLayers();
        content::registerAllModules();
        GC::Initialize();
        for (auto& level : GC::characterlevel)
            level = 1;
    }
    void TearDown() override {
        eng::Time::setTimeScale(1);
        EngineFixture::TearDown();
    }

    PartyController* party() const {
        eng::GameObject* o = eng::GameObject::find("PartyController");
        return o ? o->getComponent<PartyController>() : nullptr;
    }
    PlayerControllerParent* leader() const {
        PartyController* p = party();
        return p ? p->member(p->nowplayercnt - 1) : nullptr;
    }

    /// Notes each banner or prompt piece that lies over a member on this frame (the first
    /// frame of each piece-member pair), and whether either was on screen at all.
    void checkFrame(const std::string& when) {
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        std::vector<std::pair<std::string, Box>> hud;
        for (const char* name : pieces_) {
            if (eng::GameObject* o = eng::GameObject::find(name)) {
                hudBoxes(*o, hud);
                seen_.insert(name);
            }
        }
        PartyController* p = party();
        ASSERT_NE(p, nullptr);
        for (int slot = 0; slot < p->nowplayercnt; ++slot) {
            if (leaderOnly_ && slot != p->nowplayercnt - 1) continue;
            PlayerControllerParent* m = p->member(slot);
            ASSERT_NE(m, nullptr);
            // Nothing drawn: out of view.
            Box mb = memberBox(m->gameObject(), *cam);
            for (auto& [name, box] : hud) {
                std::string key = name + " over member " + std::to_string(slot);
                if (!box.overlaps(mb) || overlaps_.count(key)) continue;
                std::ostringstream os;
                os << when << ": " << name << " " << box << ", member " << slot << " " << mb;
                overlaps_[key] = os.str();
            }
        }
    }
    /// Runs `n` frames, checking each.
    void checkedFrames(int n, const std::string& what) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            checkFrame(what + ", frame " + std::to_string(eng::Time::frameCount()));
        }
    }
    /// Fails for every overlap noted, and unless each of `shown` was on screen at some frame.
    void expectNoOverlap(std::initializer_list<const char*> shown) {
        for (const char* name : shown)
            EXPECT_TRUE(seen_.count(name)) << name << " was never on screen";
        for (auto& [key, what] : overlaps_)
            ADD_FAILURE() << what;
    }
    /// Runs checked frames until the leader is at the top of its arc.
    void upToTheTop(const std::string& what) {
        for (int i = 0; i < 120; ++i) {
            if (leader()->rb->velocity().y <= 0) return;
            checkedFrames(1, what);
        }
        ADD_FAILURE() << "the leader never stopped rising";
    }
    void shoot(const std::string& name) {
        eng::Bitmap shot = eng::RenderSystem::capture(int(kCanvas.x), int(kCanvas.y));
        ASSERT_EQ(shot.width, int(kCanvas.x));
        ASSERT_TRUE(shot.savePng(shotPath(name)));
    }
    /// A first jump, at its top a double jump, at that one's top an attack; screenshots at both
    /// tops. The followers repeat the jumps where the leader made them, later.
    void jumpTwiceAndAttack(const std::string& what) {
        ASSERT_TRUE(eng::UiSystem::tap("pushJumpButton"));
        checkedFrames(2, what + ", first jump");
        upToTheTop(what + ", first jump");
        shoot("hud_clear_" + what + "_first_jump_top.png");
        ASSERT_TRUE(eng::UiSystem::tap("pushJumpButton"));
        checkedFrames(2, what + ", double jump");
        upToTheTop(what + ", double jump");
        shoot("hud_clear_" + what + "_double_jump_top.png");
        ASSERT_TRUE(eng::UiSystem::tap("pushAttackButton"));
    }

    /// A later map as a run reaches it after `goals` goals (its speed, a place quest drawing the
    /// map), with a party of four; the last member leads.
    struct LaterMap {
        GC::STAGE stage;
        std::vector<int> party;
        int goals;
    };
    void startLaterMap(const LaterMap& m) {
        GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
        GC::questnum = int(m.stage); // a place quest: the run goes to that map
        GC::questparam = 2;
        GC::questreward = 100;
        GC::nowgoalcnt = m.goals;
        GC::nowmovespeed = std::min(GC::DEFAULT_MOVESPEEED + float(m.goals), GC::MAX_MOVESPEED);
        for (size_t i = 0; i < m.party.size(); ++i)
            GC::partymemberid[i] = m.party[i];
        GC::nowplayercnt = int(m.party.size());
        eng::SceneManager::loadNow("MainGame");
        frames(1);
        ASSERT_EQ(party()->nowplayercnt, 4);
    }

    // What is checked: the pieces of the display, over every member or over the leader alone.
    std::vector<const char*> pieces_{"MapNameText", "StartPrompt"};
    bool leaderOnly_ = false;
    std::set<std::string> seen_;
    std::map<std::string, std::string> overlaps_;
};

TEST_F(RunHudClearOfParty, OnTheFirstMapNeitherTheBannerNorTheStartPromptCoversAPartyOfFour) {
    GC::selectedplayerid = 3;
    eng::SceneManager::loadNow("MainGame");
    frames(1);
    ASSERT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);
    // Friend crystals can fill the party before play starts.
    for (int c : {7, 12, 5})
        party()->addMember(c);
    ASSERT_EQ(party()->nowplayercnt, 4);
    checkedFrames(30, "run start");
    shoot("hud_clear_first_map_start.png");
    jumpTwiceAndAttack("first_map");
    checkedFrames(2, "the attack");
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING) << "play has started";
    // Until the followers have landed and the banner has gone.
    checkedFrames(150, "after the double jump");
    EXPECT_EQ(eng::GameObject::find("MapNameText"), nullptr);
    expectNoOverlap({"MapNameText", "StartPrompt"});
}

// Every later map opens with the banner while the party is already running; the leaders here
// are those that came closest to it (their hats and weapons reach furthest).
TEST_F(RunHudClearOfParty, OnLaterMapsTheBannerCoversNoMemberOfAPartyOfFour) {
    const LaterMap maps[] = {{GC::Swamp, {1, 2, 3, 17}, 1},
                             {GC::Snow, {4, 9, 14, 7}, 4},
                             {GC::Catsle, {0, 6, 16, 11}, 9}};
    for (const LaterMap& c : maps) {
        ASSERT_NO_FATAL_FAILURE(startLaterMap(c));
        const std::string what = "map_" + std::to_string(int(c.stage));
        checkedFrames(10, what + ", start");
        jumpTwiceAndAttack(what);
        for (int i = 0; i < 200 && eng::GameObject::find("MapNameText"); ++i)
            checkedFrames(1, what + ", until the banner has gone");
    }
    expectNoOverlap({"MapNameText"});
}

// The band at the top of the view is the HUD's: the leader never shows behind the goal panel,
// the counters, the quest box or the pause button, neither at the top of a double jump from the
// warm-up's floor nor while the autopilot takes a party of four over maps with steps up and down
// (every frame of it checked).
TEST_F(RunHudClearOfParty, NoPieceOfTheHudsBandEverCoversTheLeader) {
    pieces_ = {"MileagePanel",     "RunnerIcon", "mileagetext",         "StarIcon",
               "getpointstartext", "QuestBox",   "onPauseButtonPressed"};
    leaderOnly_ = true;
    GC::selectedplayerid = 3;
    eng::SceneManager::loadNow("MainGame");
    frames(1);
    checkedFrames(30, "run start");
    jumpTwiceAndAttack("band_first_map");
    checkedFrames(120, "after the double jump");

    content::autoplay::enable(true);
    const LaterMap maps[] = {{GC::Cave, {4, 9, 14, 7}, 3}, {GC::Catsle, {1, 2, 3, 17}, 6}};
    for (const LaterMap& c : maps) {
        ASSERT_NO_FATAL_FAILURE(startLaterMap(c));
        const std::string what = "map " + std::to_string(int(c.stage));
        float climbed = 0, lowest = 1e9f;
        for (int i = 0; i < 1800 && GC::nowgamemode == GC::MODE_GAME_PLAYING; ++i) {
            checkedFrames(1, what);
            PlayerControllerParent* lead = leader();
            if (!lead) break; // the party fell
            const float y = lead->transform().position().y;
            lowest = std::min(lowest, y);
            climbed = std::max(climbed, y - lowest);
        }
        EXPECT_GE(climbed, 3.0f) << what << ": the map took the party up steps";
    }
    expectNoOverlap({"MileagePanel", "QuestBox"});
}

} // namespace
