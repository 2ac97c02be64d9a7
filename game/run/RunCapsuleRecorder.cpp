#include "game/run/RunCapsuleRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/InputScript.h"
#include "game/Names.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/state/GlobalController.h"
#include "game/state/RunStartState.h"

namespace RunCapsuleRecorder {

namespace {

using GC = GlobalController;

struct Recorder {
    bool demo = false;
    bool active = false;       // a run is being recorded
    int64_t firstFrame = 0;    // the app frame of the run's first frame
    eng::RunCapsule capsule;   // the run so far
    std::vector<uint8_t> last; // the last finished run's capsule
    bool haveLast = false;
    std::optional<eng::RunCapsule> toReplay;
    bool replaying = false;
    std::optional<int64_t> replayEnd;
    uint64_t replayDigest = 0;
    // The party's path so far: where each member stood at every frame of the run. Folded into
    // the end digest, so that an input that moved the party for a while (a jump a frame later)
    // is seen even when the run comes back to the same end.
    uint64_t path = kPathStart;
    eng::Ref<PartyController> party;
    static constexpr uint64_t kPathStart = 1469598103934665603ull;
};

Recorder& rec() {
    static Recorder r;
    return r;
}

void onInput(int64_t frame, const std::string& line) {
    Recorder& r = rec();
    if (!r.active || r.replaying) return;
    auto parsed = eng::InputScript::parse(std::to_string(frame) + " " + line, nullptr);
    if (!parsed || parsed->events().size() != 1) return;
    const eng::ScriptEvent& e = parsed->events().front();
    eng::CapsuleEvent c;
    c.frame = frame - r.firstFrame;
    if (c.frame < 0) return;
    switch (e.kind) {
    case eng::ScriptEvent::Kind::Key:
        c.kind = eng::CapsuleEvent::Kind::Key;
        c.name = eng::Input::keyName(e.key);
        break;
    case eng::ScriptEvent::Kind::Pad:
        c.kind = eng::CapsuleEvent::Kind::Pad;
        c.name = eng::Input::padName(e.pad);
        break;
    case eng::ScriptEvent::Kind::Tap:
        c.kind = eng::CapsuleEvent::Kind::Tap;
        c.name = e.name;
        break;
    case eng::ScriptEvent::Kind::Background:
        c.kind = eng::CapsuleEvent::Kind::Background;
        break;
    case eng::ScriptEvent::Kind::Foreground:
        c.kind = eng::CapsuleEvent::Kind::Foreground;
        break;
    default:
        return; // a run has no text fields or drags
    }
    if (r.capsule.events.size() < eng::RunCapsule::kMaxEvents) r.capsule.events.push_back(c);
}

void mix(uint64_t& h, const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
}

void mixObject(uint64_t& h, const eng::GameObject& o) {
    // The demo's autopilot plays through the inputs; it is not part of the run.
    if (o.isDestroyed() || o.name() == "Autopilot") return;
    mix(h, o.name().data(), o.name().size());
    eng::Vec3 p = o.transform().position();
    float r = o.transform().rotation();
    mix(h, &p, sizeof p);
    mix(h, &r, sizeof r);
    for (auto& c : o.children())
        mixObject(h, *c);
}

void followPath(eng::App& app) {
    Recorder& r = rec();
    if (!(r.active || (r.replaying && !r.replayEnd)) || app.frameIndex() < r.firstFrame) return;
    PartyController* party = r.party.get();
    if (!party) {
        eng::GameObject* o = eng::GameObject::find(names::object::PartyController);
        r.party = party = o ? o->getComponent<PartyController>() : nullptr;
        if (!party) return;
    }
    for (int i = 0; i < party->nowplayercnt; ++i)
        if (PlayerControllerParent* m = party->member(i)) {
            eng::Vec3 p = m->gameObject().transform().position();
            mix(r.path, &p, sizeof p);
        }
}

void watch(eng::App& app) {
    Recorder& r = rec();
    followPath(app);
    if (GC::nowgamemode != GC::MODE_GAME_GAMEOVER) return;
    // Seen at the start of the frame after the one the run ended in.
    int64_t frames = app.frameIndex() - r.firstFrame;
    if (r.replaying) {
        if (!r.replayEnd) {
            r.replayEnd = frames;
            r.replayDigest = endDigest() ^ r.path;
        }
        return;
    }
    if (!r.active) return;
    r.active = false;
    r.capsule.frames = std::min(frames, eng::RunCapsule::kMaxFrames);
    r.capsule.endDigest = endDigest() ^ r.path;
    std::erase_if(r.capsule.events,
                  [&](const eng::CapsuleEvent& e) { return e.frame >= r.capsule.frames; });
    r.last = r.capsule.encode();
    r.haveLast = !r.last.empty();
    if (!r.haveLast) eng::Log::warning("Run capsule: this run is too long to be kept for a replay");
}

} // namespace

void attach(eng::App& app) {
    app.setInputListener(onInput);
    app.addPoller([&app] { watch(app); });
}

void setDemo(bool demo) {
    rec().demo = demo;
}

void beginRunScene() {
    Recorder& r = rec();
    eng::App* app = eng::App::current();
    if (r.replaying) return; // the replayed run's next map
    if (GC::nowgamemode == GC::MODE_GAME_STAGECLEAR && r.active) return; // the run's next map
    if (r.toReplay) {
        const eng::RunCapsule& c = *r.toReplay;
        eng::Random::seed(c.seed);
        if (app)
            app->restoreClock(c.startTime, c.startFrameCount, c.startTimeScale, c.startAccumulator);
        r.replaying = true;
        r.active = false;
        r.path = Recorder::kPathStart;
        r.firstFrame = app ? app->nextFrameIndex() : 0;
        r.toReplay.reset();
        return;
    }
    if (!app) return;
    // The run's own random source: seeded from the game's, so runs of one session differ.
    uint64_t seed = (uint64_t(eng::Random::next()) << 32) | eng::Random::next();
    eng::Random::seed(seed);
    eng::RunCapsule& c = r.capsule;
    c = eng::RunCapsule{};
    c.version = eng::simulationVersion();
    c.demo = r.demo;
    c.seed = seed;
    c.startTime = eng::Time::time();
    c.startFrameCount = eng::Time::frameCount();
    c.startTimeScale = eng::Time::timeScale();
    c.startAccumulator = app->accumulator();
    c.startState = RunStartState::capture();
    r.firstFrame = app->nextFrameIndex();
    r.path = Recorder::kPathStart;
    r.active = true;
}

uint64_t endDigest() {
    uint64_t h = 1469598103934665603ull;
    std::vector<uint8_t> state = RunStartState::capture();
    mix(h, state.data(), state.size());
    for (auto& scene : eng::SceneManager::openScenes())
        for (auto& o : scene->roots())
            mixObject(h, *o);
    return h;
}

const std::vector<uint8_t>* lastCapsule() {
    return rec().haveLast ? &rec().last : nullptr;
}

bool replay(const eng::RunCapsule& capsule, std::string* error) {
    if (!RunStartState::restore(capsule.startState, error)) return false;
    rec().toReplay = capsule;
    rec().replayEnd.reset();
    rec().replaying = false;
    return true;
}

std::optional<int64_t> replayEndedAfter() {
    return rec().replayEnd;
}

uint64_t replayEndDigest() {
    return rec().replayDigest;
}

void reset() {
    rec() = Recorder{};
}

} // namespace RunCapsuleRecorder
