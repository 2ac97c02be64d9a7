#include "content/autoplay/Autopilot.h"
#include "content/Registry.h"

#include "content/autoplay/PilotPlanner.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/run/MainGameController.h"
#include "game/state/GlobalController.h"
#include "game/world/FloorObjectController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content::autoplay {

namespace {

using GC = GlobalController;

/// The timing model's own generator (splitmix64, Box-Muller): the same draws on every standard
/// library, and none taken from the game's random source.
class NoiseSource {
public:
    void seed(uint64_t s) {
        state_ = s;
        spare_ = false;
    }
    double gaussian() {
        if (spare_) {
            spare_ = false;
            return spareValue_;
        }
        double u1 = 0;
        while (u1 <= 0)
            u1 = uniform();
        double u2 = uniform();
        double r = std::sqrt(-2.0 * std::log(u1));
        spareValue_ = r * std::sin(6.283185307179586 * u2);
        spare_ = true;
        return r * std::cos(6.283185307179586 * u2);
    }

private:
    double uniform() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * (1.0 / 9007199254740992.0);
    }
    uint64_t state_ = 1;
    bool spare_ = false;
    double spareValue_ = 0;
};

struct PilotState {
    Mode mode = Mode::Off;
    double gameOverTime = -1;
    TimingNoise noise;
    NoiseSource noiseSource;
};

PilotState& state() {
    static PilotState s;
    return s;
}

// The result screen opens this long after the end of a run; a game without it is done then.
constexpr double kResultScreenDelay = 3.0;
// How far behind and ahead of the leader the pilot looks, world units.
constexpr float kLookBehind = 4.0f;
constexpr float kLookAhead = 60.0f;

/// The walkable top of a floor segment: the highest edge of its contact shape, in world space.
bool floorTop(const FloorObjectController& floor, FloorEdge& out) {
    const eng::GameObject& obj = floor.gameObject();
    if (auto* poly = obj.getComponent<eng::PolygonCollider2D>()) {
        eng::Affine m = obj.transform().worldMatrix();
        eng::Vec2 off = poly->offset();
        float top = -1e30f;
        for (auto& path : poly->paths())
            for (eng::Vec2 p : path)
                top = std::max(top, p.y);
        if (top < -1e29f) return false;
        float lo = 1e30f, hi = -1e30f;
        for (auto& path : poly->paths())
            for (eng::Vec2 p : path)
                if (p.y >= top - 0.01f) {
                    lo = std::min(lo, p.x);
                    hi = std::max(hi, p.x);
                }
        out.left = m.apply(eng::Vec2{lo, top} + off);
        out.right = m.apply(eng::Vec2{hi, top} + off);
        if (out.left.x > out.right.x) std::swap(out.left, out.right);
        return true;
    }
    if (auto* box = obj.getComponent<eng::Collider2D>()) {
        eng::Bounds b = box->bounds();
        out.left = {b.min.x, b.max.y};
        out.right = {b.max.x, b.max.y};
        return true;
    }
    return false;
}

/// The solid box of a character's body: the first non-trigger collider on its object.
const eng::Collider2D* bodyCollider(const eng::GameObject& obj) {
    // Nearly always the object's first collider: the object's remembered lookup finds that one
    // without casting every component.
    if (auto* c = obj.getComponent<eng::Collider2D>();
        c && !c->isTrigger() && c->isActiveAndEnabled())
        return c;
    for (auto& component : obj.components())
        if (auto* c = dynamic_cast<const eng::Collider2D*>(component.get()))
            if (!c->isTrigger() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

/// An enemy's or obstacle's contact box: the trigger on its own object.
const eng::Collider2D* threatCollider(const eng::GameObject& obj) {
    if (auto* c = obj.getComponent<eng::Collider2D>(); c && c->isActiveAndEnabled()) return c;
    for (auto& component : obj.components())
        if (auto* c = dynamic_cast<const eng::Collider2D*>(component.get()))
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

/// The pilot: plays the run through the player's keys and taps.
class Autopilot : public eng::Behaviour {
public:
    const char* typeName() const override { return "Autopilot"; }

    void awake() override {
        trace_ = eng::Settings::getBool(kTraceSetting);
        if (eng::GameObject* o = eng::GameObject::find(object::PartyController))
            party_ = o->getComponent<PartyController>();
        if (eng::GameObject* o = eng::GameObject::find(object::MainGameController))
            game_ = o->getComponent<MainGameController>();
        if (!party_ || !game_)
            eng::Log::error("Autopilot: the run scene has no party or no run controller");
    }

    void lateUpdate() override {
        eng::App* app = eng::App::current();
        // With an input script (a recorded demo played back) the script plays: the pilot only
        // set the run up as it does for its own runs.
        if (!app || app->config().script) return;
        if (GC::nowgamemode == GC::MODE_GAME_GAMEOVER) {
            if (state().gameOverTime < 0) state().gameOverTime = eng::Time::time();
            return;
        }
        // The demo does not stay paused (the game pauses itself when the window loses focus).
        if (eng::Time::timeScale() == 0) {
            if (!resumeQueued_) app->queueTap("onPauseButtonPressed");
            resumeQueued_ = true;
            return;
        }
        resumeQueued_ = false;

        PartyController* party = party_.get();
        PlayerControllerParent* leader = party ? party->member(party->nowplayercnt - 1) : nullptr;
        if (!leader || !leader->isplayable || !leader->rb) return;

        if (GC::nowgamemode == GC::MODE_GAME_PREPARE) {
            startPlay(*app, *leader);
            return;
        }
        if (GC::nowgamemode != GC::MODE_GAME_PLAYING) return;

        useMagic(*app);
        double now = eng::Time::time();
        pressDue(*app, now);
        // A fresh view each frame, in the lists of the last one (spared allocations).
        std::vector<FloorEdge> floors = std::move(view_.floors);
        std::vector<Threat> threats = std::move(view_.threats);
        floors.clear();
        threats.clear();
        view_ = PilotView{};
        view_.floors = std::move(floors);
        view_.threats = std::move(threats);
        PilotView& view = view_;
        if (!look(*leader, view)) return;
        view.sinceJump = float(now - lastJump_);
        // The press lands next frame and the take-off acts in the physics step after it.
        view.jumpPending = view.sinceJump < view.latency + 0.01f;
        const TimingNoise& noise = state().noise;
        if (noise.sigma <= 0) {
            PilotDecision d = PilotPlanner::decide(view);
            if (trace_) traceDecision(view, d);
            if (d.attack) app->queueKey(eng::Key::M);
            if (d.jump) {
                app->queueKey(eng::Key::N);
                lastJump_ = now;
            }
            return;
        }
        // Under the timing model: a press drawn early is planned with that much more latency (so
        // it comes that much before the plain pilot's moment), one drawn late is held back. One
        // press of each kind in flight: the plan holds until it has been made.
        view.attacking = view.attacking || attackAt_ >= 0;
        auto decideWith = [&](double shift) {
            PilotView v = view;
            v.latency += float(std::max(0.0, -shift));
            return PilotPlanner::decide(v);
        };
        PilotDecision dj = decideWith(jumpShift_);
        PilotDecision da = decideWith(attackShift_);
        if (trace_) traceDecision(view, {dj.jump, da.attack});
        if (da.attack && attackAt_ < 0) {
            attackAt_ = now + std::max(0.0, attackShift_);
            attackShift_ = noise.sigma * state().noiseSource.gaussian();
        }
        if (dj.jump && jumpAt_ < 0) {
            jumpAt_ = now + std::max(0.0, jumpShift_);
            jumpShift_ = noise.sigma * state().noiseSource.gaussian();
        }
        pressDue(*app, now);
    }

private:
    static double drawShift() {
        const TimingNoise& noise = state().noise;
        return noise.sigma > 0 ? noise.sigma * state().noiseSource.gaussian() : 0.0;
    }

    /// Makes the presses whose moment has come.
    void pressDue(eng::App& app, double now) {
        // Half a frame early still counts as this frame.
        double due = now + 0.5 * eng::Time::deltaTime();
        if (attackAt_ >= 0 && attackAt_ <= due) {
            app.queueKey(eng::Key::M);
            attackAt_ = -1;
        }
        if (jumpAt_ >= 0 && jumpAt_ <= due) {
            app.queueKey(eng::Key::N);
            lastJump_ = now;
            jumpAt_ = -1;
        }
    }

    /// Play starts after a double jump and an attack request: give both as soon as the leader
    /// stands, and again if the first try did not take.
    void startPlay(eng::App& app, PlayerControllerParent& leader) {
        bool grounded = leader.rb->isTouching(leader.filter2d);
        switch (startStep_) {
        case 0:
            if (grounded && leader.jumpcnt == 0) {
                app.queueKey(eng::Key::N);
                startStep_ = 1;
            }
            break;
        case 1:
            // The double jump near the top of the first.
            if (leader.jumpcnt == 1 && leader.rb->velocity().y < 4) {
                app.queueKey(eng::Key::N);
                startStep_ = 2;
            } else if (grounded && leader.jumpcnt == 0 && ++waited_ > 30) {
                startStep_ = 0;
                waited_ = 0;
            }
            break;
        case 2:
            app.queueKey(eng::Key::M);
            startStep_ = 3;
            break;
        default:
            if (grounded && leader.jumpcnt == 0) startStep_ = 0;
            break;
        }
    }

    /// One line per frame of what the pilot saw and did, then the floors and threats it knew.
    static void traceDecision(const PilotView& v, const PilotDecision& d) {
        PilotPlanner::Result stay = PilotPlanner::simulate(v, -1);
        char line[320];
        std::snprintf(line, sizeof line,
                      "autopilot frame %lld: feet %.2f,%.2f v %.2f,%.2f grounded %d jumps %d%s "
                      "attacking %d; running on: %s at %.2f s; jump %d attack %d",
                      static_cast<long long>(eng::Time::frameCount()), v.feet.x, v.feet.y,
                      v.velocity.x, v.velocity.y, v.grounded, v.jumpCount,
                      v.jumpPending ? " (pending)" : "", v.attacking, outcomeName(stay.outcome),
                      stay.time, d.jump, d.attack);
        eng::Log::info(line);
        for (const FloorEdge& f : v.floors) {
            std::snprintf(line, sizeof line, "autopilot   floor %.2f,%.2f .. %.2f,%.2f", f.left.x,
                          f.left.y, f.right.x, f.right.y);
            eng::Log::info(line);
        }
        for (const Threat& t : v.threats) {
            std::snprintf(line, sizeof line, "autopilot   threat %.2f,%.2f .. %.2f,%.2f vx %.2f",
                          t.box.min.x, t.box.min.y, t.box.max.x, t.box.max.y, t.vx);
            eng::Log::info(line);
        }
    }

    static const char* outcomeName(PilotPlanner::Outcome o) {
        switch (o) {
        case PilotPlanner::Outcome::Safe:
            return "safe";
        case PilotPlanner::Outcome::Falls:
            return "falls";
        case PilotPlanner::Outcome::HitsWall:
            return "hits a wall";
        case PilotPlanner::Outcome::HitsEnemy:
            return "hits an enemy";
        }
        return "?";
    }

    void useMagic(eng::App& app) {
        if (GC::magicalmode || magicCooldown_ > 0) {
            magicCooldown_ = std::max(0, magicCooldown_ - 1);
            return;
        }
        // The run scene has one magic button, shown while magic is ready: found once (also while
        // hidden), then only looked at, instead of searching the scenes every frame.
        eng::GameObject* button = magicButton_.get();
        if (!button) {
            for (auto& scene : eng::SceneManager::openScenes())
                if ((button = scene->find("setMagicalPower", true))) break;
            magicButton_ = button;
        }
        if (button && button->activeInHierarchy()) {
            app.queueTap("setMagicalPower");
            magicCooldown_ = 10;
        }
    }

    bool look(PlayerControllerParent& leader, PilotView& v) {
        const eng::Collider2D* body = bodyCollider(leader.gameObject());
        if (!body) return false;
        eng::Bounds b = body->bounds();
        v.feet = {b.center().x, b.min.y};
        v.bodyHalfWidth = b.extents().x;
        v.bodyHeight = b.size().y;
        v.velocity = leader.rb->velocity();
        v.runSpeed = leader.movespeed + GC::addmovespeed;
        float mass = std::max(leader.rb->mass(), 1e-3f);
        v.takeoffSpeed = leader.jumppower * eng::Time::fixedDeltaTime() / mass;
        float g = -gameObject().scene()->physics().gravity().y * leader.rb->gravityScale();
        v.gravity = std::max(g, 1.0f);
        v.jumpCount = leader.jumpcnt;
        v.grounded = leader.rb->isTouching(leader.filter2d);
        v.attacking = leader.attackflg;
        eng::GameObject* area = leader.attackcollider.get();
        v.attackCoversReach = v.attacking && area && area->activeInHierarchy();
        // Read without posing the figure (nothing else needs its pose headless).
        if (const eng::SkeletonAnimation* sa = leader.skeletonanimation.get())
            if (eng::TrackEntry* e = sa->state().current(1); e && e->timeScale() > 0)
                v.attackRemaining =
                    std::max(0.0f, (e->animation().duration() - e->trackTime()) / e->timeScale());
        v.harmless = GC::magicalmode;
        // What the floor generator may lay next: during magical mode segments come end to end;
        // otherwise the widest cliff of the run's speed and a step up (the meadow is flat).
        if (GC::magicalmode) {
            v.nextCliff = 0;
            v.nextStep = -0.01f;
        } else {
            int upper = GC::nowmovespeed < 20 ? 10 : int(GC::nowmovespeed - 20 + 10);
            v.nextCliff = float(std::max(10, upper - 1));
            v.nextStep = GC::nowstage == GC::Meadow ? 0.0f : 1.0f;
        }

        MainGameController* game = game_.get();
        eng::GameObject* map = game ? game->stageobj.get() : nullptr;
        if (!map) return false;
        float x = v.feet.x;
        if (eng::GameObject* floors = map->findChild("Floor")) {
            for (auto& child : floors->children()) {
                if (child->isDestroyed() || !child->activeInHierarchy()) continue;
                auto* f = child->getComponent<FloorObjectController>();
                FloorEdge e;
                if (!f || !floorTop(*f, e)) continue;
                if (e.right.x < x - kLookBehind || e.left.x > x + kLookAhead) continue;
                v.floors.push_back(e);
            }
        }
        for (const char* container : {"Enemy", "Obstacle"}) {
            eng::GameObject* c = map->findChild(container);
            if (!c) continue;
            for (auto& child : c->children()) {
                const eng::GameObject& o = *child;
                if (o.isDestroyed() || !o.activeInHierarchy()) continue;
                if (!o.compareTag(tag::Enemy) && !o.compareTag(tag::Obstacle)) continue;
                const eng::Collider2D* col = threatCollider(o);
                if (!col) continue;
                Threat th;
                th.box = col->bounds();
                if (th.box.max.x < x - kLookBehind || th.box.min.x > x + kLookAhead) continue;
                if (auto* rb = o.getComponent<eng::Rigidbody2D>()) th.vx = rb->velocity().x;
                th.turnsAtEdges = o.compareTag(tag::Enemy);
                v.threats.push_back(th);
            }
        }
        return !v.floors.empty();
    }

    eng::Ref<PartyController> party_;
    eng::Ref<MainGameController> game_;
    eng::Ref<eng::GameObject> magicButton_;
    PilotView view_;
    int startStep_ = 0;
    int waited_ = 0;
    int magicCooldown_ = 0;
    double lastJump_ = -1e9;
    // Presses decided but not yet made (game time; -1: none), under the timing model.
    double jumpAt_ = -1;
    double attackAt_ = -1;
    // The timing model's draws for the next press of each kind (seconds; negative: early).
    double jumpShift_ = drawShift();
    double attackShift_ = drawShift();
    bool trace_ = false;
    bool resumeQueued_ = false;
};

/// The pilot's hand on the home screen: taps start once the screen has settled, and again now and
/// then while the screen stays (a tap that met a panel opening), a few times at most.
class HomePilot : public eng::Behaviour {
public:
    const char* typeName() const override { return "HomePilot"; }

    void update() override {
        eng::App* app = eng::App::current();
        if (!app || app->config().script || tries_ >= kTries) return;
        if (++frames_ < kSettleFrames + tries_ * kRetryFrames) return;
        eng::GameObject* start = gameObject().scene()->find("onCharacterSelect");
        if (!start || !start->activeInHierarchy()) return;
        if (++tries_ == kTries)
            eng::Log::warning("Autopilot: the home screen's start did not take; trying once more");
        app->queueTap("onCharacterSelect");
    }

private:
    // Half a second to look at the screen, like a player; then a retry every two seconds.
    static constexpr int kSettleFrames = 30;
    static constexpr int kRetryFrames = 120;
    static constexpr int kTries = 3;
    int frames_ = 0;
    int tries_ = 0;
};

} // namespace

void defineSettings() {
    eng::Settings::define(kTraceSetting, false,
                          "Autopilot: log what it sees and decides each frame (with --log)");
}

void setMode(Mode mode) {
    state().mode = mode;
}

Mode mode() {
    return state().mode;
}

void enable(bool on) {
    state().mode = on ? Mode::Demo : Mode::Off;
}

bool enabled() {
    return state().mode != Mode::Off;
}

bool demo() {
    return state().mode == Mode::Demo;
}

void prepareRun() {
    state().gameOverTime = -1;
    GC::Initialize();
    GC::iscontinue = false;
    for (auto& level : GC::characterlevel)
        level = std::max(level, 1);
    GC::checkOpenCharacterNum();
}

void setTimingNoise(const TimingNoise& noise) {
    state().noise = noise;
    state().noiseSource.seed(noise.seed);
}

void addTo(eng::Scene& scene) {
    state().gameOverTime = -1;
    scene.createObject("Autopilot")->addComponent<Autopilot>();
}

void addToHome(eng::Scene& scene) {
    if (state().mode == Mode::Player) scene.createObject("HomePilot")->addComponent<HomePilot>();
}

bool runFinished() {
    if (eng::SceneManager::findScene("RankingBoard")) return true;
    double end = state().gameOverTime;
    if (end < 0 || eng::SceneManager::hasScene("RankingBoard")) return false;
    return eng::Time::time() - end > kResultScreenDelay + 0.5;
}

std::string summary() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "maps cleared: %d\nmileage: %d\nstars: %d\nbest combo: %d\nknock-outs: %d\n",
                  GC::nowgoalcnt, GC::gettotalmileage, GC::getstarcnt, GC::bestcombo,
                  GC::nowknockout);
    return text;
}

} // namespace content::autoplay
