/*
 * Lays out the canvases, finds what a pointer, wheel or pad acts on, drives buttons, fields,
 * sliders and scroll views with it, and draws the result. All of it works on one flat node list in
 * ui(): drawing walks it forwards, hit-testing backwards, and build() remakes it once the dirty
 * flag is set. processInput() takes pointer events first, then the wheel, typing and the pad. Code
 * that may have changed the UI sets the flag, so the next hit() measures afresh. Player input by
 * pointer, wheel and keys is also passed to the recorder; tap(), wheel() and typeText() act by
 * object name without calling it.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Shapes.h"
#include "engine/render/VectorMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiGraphic.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// ---------------------------------------------------------------------------------------------
// The UI tree of a frame: every active element of every canvas in drawing order, with its
// place on the canvas, its inherited tint and clip. Rebuilt whenever it is needed (layout,
// input, drawing), so it never refers to an object that a handler destroyed.

struct Node {
    // A raw pointer: once a handler has run, the list must be marked dirty and built again before
    // it is used.
    GameObject* obj = nullptr;
    // Hit-testing uses this matrix and not the drawn one, so a button that shrinks while held
    // keeps its full press area.
    Affine m;  // layout: own space -> canvas
    Affine mv; // as drawn (a held button is drawn a little smaller)
    Rect rect; // own space
    Color tint{1, 1, 1, 1};
    Rect clip{}; // canvas pixels; w = 0: none
    // Whether presses may stop here; whether the element takes them is asked only when a press
    // is hit-tested (most frames have none).
    bool blocks = false;
    bool hideGraphics = false; // a mask that does not show its own image
    int canvas = 0;
};

struct CanvasRoot {
    GameObject* obj;
    int sortOrder;
    size_t seq;
};

// One pointer's press from down to up. At most one of button, field and slider is set; scroll may
// be set beside them, so that a press on a button in a list can still turn into a drag. Once
// cancelled is set, the release no longer presses the button.
struct Press {
    int pointer = 0;
    Vec2 start;
    int64_t startFrame = 0;
    Ref<Button> button;
    Ref<InputField> field;
    Ref<Slider> slider;
    Ref<ScrollView> scroll;
    bool dragging = false;
    bool cancelled = false;
};

// Kept between frames. Elements are held through Ref, because a screen may close while one of them
// is pressed or focused; only the nodes hold raw pointers.
struct UiState {
    std::vector<Node> nodes;
    bool dirty = true;
    std::vector<Press> presses;
    Ref<InputField> focused;
    Ref<Button> padFocus;
    std::function<void(const std::string&, int64_t)> recorder;
};
UiState& ui() {
    // Never destroyed: other statics' destructors may still reach it at exit.
    static UiState* s = new UiState();
    return *s;
}

// The common part of two clips, where a rectangle with neither width nor height means "no clip"
// and yields to the other. {0, 0, 100, 100} with {60, 50, 100, 100} gives {60, 50, 40, 50}.
Rect intersect(Rect a, Rect b) {
    if (a.w <= 0 && a.h <= 0) return b;
    if (b.w <= 0 && b.h <= 0) return a;
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // An empty overlap is kept as a tiny rectangle far away, never as "no clip".
    if (x1 <= x0 || y1 <= y0) return {-1e9f, -1e9f, 1e-3f, 1e-3f};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Recognises the far-away rectangle intersect() returns for an empty overlap. Intersecting that
// with an ordinary clip is empty again, so a deeper mask cannot reopen it.
bool clipEmpty(const Rect& c) {
    return c.x <= -1e8f;
}

// The layout runs over every UI element each time it is measured: the first component of a kind
// comes from the object's remembered lookups; only a disabled first one costs a scan.
template <class T> T* enabledComponent(const GameObject& o) {
    T* first = o.getComponent<T>();
    if (!first || first->enabled()) return first;
    for (auto* c : o.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

// Whether an element stops a press. A button or field that is not interactable still does, so the
// press does not fall through to what lies beneath; a slider counts only when interactable.
bool takesPresses(const GameObject& o) {
    if (enabledComponent<Button>(o) || enabledComponent<InputField>(o) ||
        enabledComponent<ScrollView>(o))
        return true;
    if (auto* s = enabledComponent<Slider>(o); s && s->interactable) return true;
    UiGraphic* first = o.getComponent<UiGraphic>();
    if (!first) return false;
    if (first->enabled() && first->raycastTarget) return true;
    // The scan with dynamic_cast is left for objects whose first graphic declined, as one object
    // may carry several graphics.
    for (auto& c : o.components())
        if (c.get() != first)
            if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->enabled() && g->raycastTarget)
                return true;
    return false;
}

// Walks one canvas depth first and appends its nodes, a parent before its children, which makes
// list order the drawing order.
struct Builder {
    std::vector<Node>& out;
    int canvasIndex = 0;
    // Buttons whose look applies to a graphic elsewhere in the subtree.
    std::vector<std::pair<const GameObject*, Color>> shades;
    // The objects that carry a canvas (a handful).
    std::vector<const GameObject*> canvasObjects;

    bool isCanvasObject(const GameObject& o) const {
        return std::find(canvasObjects.begin(), canvasObjects.end(), &o) != canvasObjects.end();
    }

    // Places one object and then its subtree. Tint, clip, blocks and active are passed by value,
    // so what an object changes reaches its descendants but not its siblings. Inactive objects are
    // laid out too, so their RectTransforms hold current rectangles; they just get no node.
    void visit(GameObject& o, const Affine& parentM, const Affine& parentMv, Rect parentRect,
               Color tint, Rect clip, bool blocks, bool active, bool isRoot) {
        if (o.isDestroyed()) return;
        active = active && o.activeInHierarchy();
        auto* rt = o.getComponent<RectTransform>();
        Mask* mask = active ? enabledComponent<Mask>(o) : nullptr;
        Rect rect;
        Affine local;
        if (isRoot) {
            // A canvas covers the whole canvas area; its own anchors, position, rotation and scale
            // are not applied.
            rect = {0, 0, kCanvasWidth, kCanvasHeight};
        } else {
            Vec2 pivotPos, size;
            if (rt) {
                // Anchors are fractions of the parent's rectangle, and sizeDelta is added to the
                // span between them. With a parent from x -100, 200 wide, and anchors 0.25 and
                // 0.75 the span runs from -50 to 50; a sizeDelta of 20 makes the width 120, and
                // pivot 0.5 with anchoredPosition 10 puts the pivot at x 10.
                float ax0 = parentRect.x + parentRect.w * rt->anchorMin.x;
                float ax1 = parentRect.x + parentRect.w * rt->anchorMax.x;
                float ay0 = parentRect.y + parentRect.h * rt->anchorMin.y;
                float ay1 = parentRect.y + parentRect.h * rt->anchorMax.y;
                size = {ax1 - ax0 + rt->sizeDelta.x, ay1 - ay0 + rt->sizeDelta.y};
                pivotPos = {ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x,
                            ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y};
                // The pivot is the origin of the element's own space: width 120 with pivot 0.5
                // starts at x -60.
                rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
            } else {
                // A plain object inside a canvas groups its children: it covers its parent.
                Vec3 lp = o.transform().localPosition();
                pivotPos = parentRect.center() + Vec2{lp.x, lp.y};
                rect = {-parentRect.w * 0.5f, -parentRect.h * 0.5f, parentRect.w, parentRect.h};
            }
            Vec3 s = o.transform().localScale();
            // Rotation reads counter-clockwise on screen, as in the world.
            local = Affine::trs(pivotPos, -o.transform().localRotation(), {s.x, s.y});
        }
        Affine m = parentM * local;
        Affine mv = parentMv * local;
        // Stored before the children are visited, because the mask step below reads canvasBounds()
        // of this same transform.
        if (rt) rt->setLayout(rect, m);

        if (active) {
            if (o.getComponent<CanvasGroup>())
                for (auto* g : o.getComponents<CanvasGroup>())
                    if (g->enabled()) {
                        // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. Blocking can only
                        // be switched off on the way down; a deeper group cannot switch it on
                        // again.
                        tint.a *= clamp01(g->alpha);
                        if (!g->blocksRaycasts) blocks = false;
                    }
        }
        Button* button = active ? enabledComponent<Button>(o) : nullptr;
        if (button) {
            if (button->isHeld() && button->isInteractable()) {
                Vec2 c = rect.center();
                float k = button->pressedScale;
                // Scales about the rectangle's centre rather than the pivot. With centre 50 and
                // scale 0.9 the offset is 5, and 50 * 0.9 + 5 is 50 again. The children inherit it
                // through mv.
                mv = mv * Affine{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
            }
            UiGraphic* g = button->graphic();
            // Remembered before this object's node is made and its children are visited, so it
            // reaches a graphic on the button itself or below it. It tints that one object and is
            // not inherited.
            if (g) shades.push_back({&g->gameObject(), button->stateColor()});
        }

        // Under an empty clip nothing can show or be pressed, so no node is made, but the walk
        // goes on because the children still need their layout.
        if (active && !clipEmpty(clip)) {
            Node n;
            n.obj = &o;
            n.m = m;
            n.mv = mv;
            n.rect = rect;
            n.tint = tint;
            for (auto& [obj, c] : shades)
                if (obj == &o) n.tint = n.tint * c;
            n.clip = clip;
            n.blocks = blocks;
            n.canvas = canvasIndex;
            n.hideGraphics = mask && !mask->showMaskGraphic;
            out.push_back(n);
        }

        Rect childClip = clip;
        // The mask narrows the clip for its children only; its own node keeps the clip it was
        // given.
        if (active && rt && mask) childClip = intersect(clip, rt->canvasBounds());
        for (size_t i = 0; i < o.children().size(); ++i) {
            GameObject& ch = *o.children()[i];
            if (isCanvasObject(ch)) continue; // drawn as a canvas of its own
            visit(ch, m, mv, rect, tint, childClip, blocks, active, false);
        }
    }
};

/// The canvases of the open scenes, in drawing order: by sort order, then by scene load order and
/// place in the scene's tree (depth first, children in order).
std::vector<CanvasRoot> openCanvases(std::vector<const GameObject*>& owners) {
    const auto& scenes = SceneManager::openScenes();
    struct Keyed {
        CanvasRoot root;
        std::vector<size_t> path; // scene index, then sibling indices from the root down
    };
    std::vector<Keyed> found;
    for (Canvas* c : Canvas::all()) {
        // Canvases that are being torn down, or whose scene is not open, take no part.
        if (!c->lifeToken()->alive) continue;
        GameObject& o = c->gameObject();
        if (o.isDestroyed() || !o.scene()) continue;
        size_t sceneIndex = scenes.size();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].get() == o.scene()) sceneIndex = i;
        if (sceneIndex == scenes.size()) continue;
        Keyed k{{&o, c->sortOrder, 0}, {}};
        // Collected from the canvas up and then reversed. A canvas that is child 3 of the first
        // root in scene 1 gets the path {1, 0, 3}.
        for (const GameObject* p = &o; p; p = p->parent())
            k.path.push_back(p->transform().siblingIndex());
        k.path.push_back(sceneIndex);
        std::reverse(k.path.begin(), k.path.end());
        found.push_back(std::move(k));
    }
    std::sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
        if (a.root.sortOrder != b.root.sortOrder) return a.root.sortOrder < b.root.sortOrder;
        // Paths compare element by element and a prefix sorts first, so at equal sortOrder a
        // canvas nested in another, {1, 0, 3} in {1, 0}, is drawn over it.
        return a.path < b.path;
    });
    std::vector<CanvasRoot> out;
    owners.clear();
    for (size_t i = 0; i < found.size(); ++i) {
        out.push_back(found[i].root);
        out.back().seq = i;
        // The walk uses this list to skip nested canvases, which would otherwise be visited twice.
        owners.push_back(found[i].root.obj);
    }
    return out;
}

void build() {
    auto& s = ui();
    // Cleared first: rectangles read while measuring must not measure again.
    s.dirty = false;
    s.nodes.clear();
    Builder b{s.nodes, 0, {}, {}};
    std::vector<CanvasRoot> canvases = openCanvases(b.canvasObjects);
    for (size_t i = 0; i < canvases.size(); ++i) {
        GameObject& root = *canvases[i].obj;
        auto* canvas = root.getComponent<Canvas>();
        // An inactive canvas is still walked, for the sake of its layout, but yields no nodes.
        bool active = root.activeInHierarchy() && canvas->enabled();
        b.canvasIndex = int(i);
        // Shades do not carry over from one canvas to the next.
        b.shades.clear();
        b.visit(root, {}, {}, {0, 0, kCanvasWidth, kCanvasHeight}, {1, 1, 1, 1}, {}, true, active,
                true);
    }
    // Something called during the walk may have set the flag again, yet the list is complete now.
    s.dirty = false;
}

void ensureBuilt() {
    if (ui().dirty) build();
}

// The topmost object that stops a press at a canvas point, or null. It may be a caption or a plain
// image, so callers walk up its parents to find the control it belongs to.
GameObject* hit(Vec2 p) {
    ensureBuilt();
    auto& nodes = ui().nodes;
    for (size_t i = nodes.size(); i-- > 0;) {
        const Node& n = nodes[i];
        if (!n.blocks) continue;
        if (n.clip.w > 0 && !n.clip.contains(p)) continue;
        // An element scaled to nothing has no inverse matrix, and no area to press.
        if (std::fabs(n.m.determinant()) < 1e-12f) continue;
        // The component checks come last, so they run only for elements under the point.
        if (n.rect.contains(n.m.inverse().apply(p)) && takesPresses(*n.obj)) return n.obj;
    }
    return nullptr;
}

// An object counts as within itself, and a null `o` is within nothing, so the result of hit() can
// be passed in unchecked.
bool isWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// `framesAgo` tells the recorder how long ago the event began: a drag is reported at its end but
// belongs to the frame of its press.
void record(const std::string& line, int64_t framesAgo) {
    if (ui().recorder) ui().recorder(line, framesAgo);
}

// The script line for an event, without its frame number (names quoted as the parser wants).
std::string scriptLine(ScriptEvent e) {
    // The formatted line begins with the frame number; cutting after the first space leaves the
    // event itself.
    e.frame = 0;
    std::string s = InputScript::format(e);
    return s.substr(s.find(' ') + 1);
}

// The first match in scene order. Names need not be unique, so `accept` lets a caller pass over,
// say, a label that shares a button's name.
GameObject* findActive(const std::string& name, const std::function<bool(GameObject&)>& accept) {
    GameObject* found = nullptr;
    for (auto& scene : SceneManager::openScenes()) {
        scene->forEachObject([&](GameObject& o) {
            if (o.activeInHierarchy() && o.name() == name && accept(o)) {
                found = &o;
                return false;
            }
            return true;
        });
        if (found) break;
    }
    return found;
}

// Points into ui().presses, so adding or erasing a press makes it invalid.
Press* pressFor(int pointer) {
    for (auto& p : ui().presses)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

// Walks up from the object that was hit and takes the nearest control and, separately, the nearest
// scroll view. Pressing the caption of a button in a list thus yields both the button and the
// list.
void pointerDown(const PointerEvent& e) {
    auto& s = ui();
    if (pressFor(e.id)) return; // a second down without an up: keep the first press
    Press p;
    p.pointer = e.id;
    p.start = e.position;
    p.startFrame = Time::frameCount();
    GameObject* target = hit(e.position);
    bool havePress = false;
    for (GameObject* o = target; o; o = o->parent()) {
        if (!havePress) {
            if (auto* b = enabledComponent<Button>(*o)) {
                p.button = b;
                havePress = true;
            } else if (auto* f = enabledComponent<InputField>(*o)) {
                p.field = f;
                havePress = true;
            } else if (auto* sl = enabledComponent<Slider>(*o); sl && sl->interactable) {
                p.slider = sl;
                havePress = true;
            }
        }
        if (!p.scroll) {
            if (auto* sv = enabledComponent<ScrollView>(*o)) p.scroll = sv;
        }
        // Checked after the object's own components, so controls on the canvas object still count.
        // The walk does not go on into a canvas that encloses this one.
        if (o->getComponent<Canvas>()) break;
    }
    // Pressing anywhere but on the focused field ends its edit, empty space included.
    if (InputField* f = s.focused.get(); f && f != p.field.get()) {
        f->endEdit();
        s.focused.reset();
        s.dirty = true;
    }
    if (Button* b = p.button.get(); b && b->isInteractable()) {
        b->setHeld(true);
        if (b->fireOnPress) {
            // Fired now; the release only ends the pressed look.
            p.cancelled = true;
            // Without a scroll view this press cannot turn into a drag after the button has fired.
            p.scroll.reset();
            ScriptEvent ev;
            ev.kind = ScriptEvent::Kind::Tap;
            ev.name = b->gameObject().name();
            // Sent before press() runs the handlers, so a recording has the tap ahead of whatever
            // it causes.
            record(scriptLine(ev), 0);
            b->press();
            s.dirty = true;
        }
    }
    if (Slider* sl = p.slider.get()) {
        // The value jumps to the pressed point at once, without waiting for a movement.
        sl->dragTo(e.position);
        s.dirty = true;
    }
    // Stored even when nothing was hit, so that the matching up event finds it; processInput()
    // drops it if the pointer stays down.
    s.presses.push_back(p);
}

void pointerMove(const PointerEvent& e) {
    auto& s = ui();
    Press* p = pressFor(e.id);
    if (!p) return;
    // A slider keeps its pointer until the release, so dragging it inside a list never scrolls the
    // list.
    if (Slider* sl = p->slider.get()) {
        sl->dragTo(e.position);
        s.dirty = true;
        return;
    }
    Vec2 d = e.position - p->start;
    // Measured from the press, not from the last event, so slow movement adds up to a drag as
    // well.
    if (!p->dragging && p->scroll && d.length() > UiSystem::kDragThreshold) {
        p->dragging = true;
        // Final for this press: bringing the finger back to the button does not make the release a
        // tap.
        p->cancelled = true;
        if (Button* b = p->button.get()) b->setHeld(false);
        p->scroll->beginDrag();
        s.dirty = true;
    }
    if (p->dragging) {
        // `d` is the whole way from the press, as dragTo() expects, so skipped move events leave
        // no error behind.
        if (ScrollView* sv = p->scroll.get()) sv->dragTo(d);
        s.dirty = true;
    } else if (Button* b = p->button.get()) {
        // The pressed look follows the finger on and off the button.
        GameObject* over = hit(e.position);
        b->setHeld(isWithin(over, &b->gameObject()) && b->isInteractable());
    }
}

void pointerUp(const PointerEvent& e) {
    auto& s = ui();
    Press* found = pressFor(e.id);
    if (!found) return;
    // Copied and erased before any handler runs, because a handler may change the list of presses,
    // for example through reset().
    Press p = *found;
    std::erase_if(s.presses, [&](const Press& q) { return q.pointer == e.id; });
    int64_t frames = Time::frameCount() - p.startFrame;
    if (p.dragging) {
        if (ScrollView* sv = p.scroll.get()) {
            Vec2 d = e.position - p.start;
            // Moves to the release point first, so the content ends exactly where the recorded
            // delta says.
            sv->dragTo(d);
            sv->endDrag();
            ScriptEvent ev;
            ev.kind = ScriptEvent::Kind::Drag;
            ev.name = sv->gameObject().name();
            ev.delta = d;
            ev.frames = int(frames);
            record(scriptLine(ev), frames);
        }
        s.dirty = true;
        return;
    }
    if (Button* b = p.button.get()) {
        b->setHeld(false);
        // The release must also land on the button. What counts is the topmost element there, so a
        // panel that has opened over the button meanwhile prevents the press.
        GameObject* over = hit(e.position);
        if (!p.cancelled && isWithin(over, &b->gameObject()) && b->isInteractable()) {
            ScriptEvent ev;
            ev.kind = ScriptEvent::Kind::Tap;
            ev.name = b->gameObject().name();
            record(scriptLine(ev), 0);
            b->press();
            s.dirty = true;
        }
        return;
    }
    if (InputField* f = p.field.get()) {
        GameObject* over = hit(e.position);
        if (isWithin(over, &f->gameObject()) && f->isInteractable()) {
            // Fields take focus on release, so a drag that starts on one scrolls the list without
            // opening an edit.
            f->focus();
            s.focused = f;
        }
    }
    s.dirty = true;
}

void wheelAt(const WheelEvent& w) {
    // The nearest enabled scroll view upwards takes the notches, and the search ends at the
    // canvas. A list inside another scrolls alone, even when it is already at its limit.
    for (GameObject* o = hit(w.position); o; o = o->parent()) {
        if (auto* sv = enabledComponent<ScrollView>(*o)) {
            ScriptEvent ev;
            ev.kind = ScriptEvent::Kind::Wheel;
            ev.name = o->name();
            ev.notches = w.notches;
            record(scriptLine(ev), 0);
            sv->wheel(w.notches);
            ui().dirty = true;
            return;
        }
        if (o->getComponent<Canvas>()) return;
    }
}

void typing() {
    auto& s = ui();
    InputField* f = s.focused.get();
    if (!f) return;
    // The field may have lost its focus or been disabled by other code since the last frame; the
    // edit is closed before any key reaches it.
    if (!f->isFocused() || !f->isInteractable()) {
        f->endEdit();
        s.focused.reset();
        return;
    }
    std::string before = f->text();
    if (!Input::textTyped().empty()) f->typed(Input::textTyped());
    if (Input::backspacePressed()) f->backspace();
    // Only a real change is recorded, so keys the field refuses leave no line.
    if (f->text() != before) {
        // A password never reaches a recording: its line says only that one was typed, and
        // a replay types the placeholder there.
        ScriptEvent ev;
        ev.kind = ScriptEvent::Kind::Text;
        ev.name = f->gameObject().name();
        // The line carries the whole text and not just the new characters, which fits typeText():
        // it empties the field before it types.
        ev.text = f->password ? UiSystem::kMaskedText : f->text();
        record(scriptLine(ev), 0);
    }
    // Handled after the typed characters, so text arriving in the same frame as Enter is still
    // entered.
    if (Input::keyDown(Key::Enter)) {
        f->endEdit();
        s.focused.reset();
    }
}

// ---- A pad's focus ---------------------------------------------------------------------------

struct FocusTarget {
    Button* button;
    Rect box; // canvas pixels
};

// The buttons a pad's focus may land on: those a pointer could press at their centre now.
std::vector<FocusTarget> focusTargets() {
    ensureBuilt();
    std::vector<FocusTarget> out;
    for (const Node& n : ui().nodes) {
        if (!n.blocks) continue;
        Button* b = enabledComponent<Button>(*n.obj);
        if (!b || !b->navigable || !b->isInteractable()) continue;
        auto* rt = n.obj->getComponent<RectTransform>();
        if (!rt) continue;
        // Only the visible part counts. A button from x 0 to 100 in a viewport that starts at 40
        // has a box from 40 to 100, with its centre at 70.
        Rect box = intersect(n.clip, rt->canvasBounds());
        if (clipEmpty(box) || box.w <= 0 || box.h <= 0) continue;
        // Leaves out buttons covered at that centre. A hit on the button's caption still counts as
        // the button.
        if (!isWithin(hit(box.center()), n.obj)) continue;
        out.push_back({b, box});
    }
    return out;
}

// The result points into `ts` and is lost once that vector is replaced.
const FocusTarget* targetOf(const std::vector<FocusTarget>& ts, const Button* b) {
    for (const auto& t : ts)
        if (t.button == b) return &t;
    return nullptr;
}

// Where the focus starts: the screen's default, else the first button in reading order (rows
// from the top, then from the left).
const FocusTarget* firstTarget(const std::vector<FocusTarget>& ts) {
    const FocusTarget* best = nullptr;
    for (const auto& t : ts) {
        if (t.button->defaultFocus) return &t;
        auto key = [](const FocusTarget& f) {
            // Tops within the same 60-pixel band form one row: y 70 and y 110 are both in band 1
            // and are ordered by x, while y 130 is in band 2 and comes later.
            return std::pair{std::floor(f.box.y / 60.0f), f.box.x};
        };
        if (!best || key(t) < key(*best)) best = &t;
    }
    return best;
}

Vec2 directionOf(PadButton b) {
    switch (b) {
    case PadButton::Up:
        return {0, -1};
    case PadButton::Down:
        return {0, 1};
    case PadButton::Left:
        return {-1, 0};
    default:
        return {1, 0};
    }
}

// The nearest button that way: first among those within 45 degrees of the direction, else
// anywhere on that side. Sideways distance counts double, so a row is walked along before a
// jump to the next.
const FocusTarget* neighbour(const std::vector<FocusTarget>& ts, const FocusTarget& from, Vec2 d) {
    const Vec2 c = from.box.center();
    // The second pass runs only when the first finds nothing, and drops the angle but still
    // requires the button to lie on the right side.
    for (bool narrow : {true, false}) {
        const FocusTarget* best = nullptr;
        float bestScore = 0;
        for (const auto& t : ts) {
            if (t.button == from.button) continue;
            Vec2 v = t.box.center() - c;
            float along = v.x * d.x + v.y * d.y;
            float side = std::fabs(v.x * d.y - v.y * d.x);
            // `along` is the distance in the pressed direction and must be at least 1, which rules
            // out buttons level with this one. Sideways distance no larger than it means within 45
            // degrees.
            if (along < 1 || (narrow && side > along)) continue;
            // Going right, a button 100 ahead and 10 aside scores 120 and beats one 60 ahead and
            // 50 aside, which scores 160.
            float score = along + 2 * side;
            if (!best || score < bestScore) {
                best = &t;
                bestScore = score;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

// Moves the pad's focus and presses the focused button. Runs after pointers and typing, so its
// targets reflect what those changed.
void padNavigation() {
    auto& s = ui();
    constexpr PadButton kDirections[] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                         PadButton::Right};
    bool pressed = Input::padDown(PadButton::A);
    for (PadButton d : kDirections)
        pressed = pressed || Input::padDown(d);
    // Kept up to date while a pad is in use, so the ring shows where A would press.
    if (!pressed && Input::lastDevice() != InputDevice::Pad) return;
    std::vector<FocusTarget> ts = focusTargets();
    const FocusTarget* cur = targetOf(ts, s.padFocus.get());
    if (!cur) {
        // Gone, or covered by a panel: start again from the screen's first.
        cur = firstTarget(ts);
        s.padFocus = cur ? cur->button : nullptr;
    }
    // With no button to focus, the pad presses are not consumed here.
    if (!cur) return;
    for (PadButton d : kDirections) {
        if (!Input::padDown(d)) continue;
        Input::consumePad(d);
        Button* b = cur->button;
        // The focused button may use a direction itself. Its handler may have rebuilt the screen,
        // so the targets are gathered again and `cur`, which pointed into the old vector, is
        // looked up anew.
        if (b->onNavigate && b->onNavigate(d)) {
            s.dirty = true;
            ts = focusTargets();
            cur = targetOf(ts, b);
            if (!cur) return;
            continue;
        }
        if (const FocusTarget* next = neighbour(ts, *cur, directionOf(d))) {
            // Directions pressed in the same frame apply one after another, each from where the
            // last one led.
            cur = next;
            s.padFocus = next->button;
        }
    }
    // Comes after the directions, so A presses the button the focus has just moved to.
    if (Input::padDown(PadButton::A)) {
        Input::consumePad(PadButton::A);
        cur->button->press();
        s.dirty = true;
    }
}

// The focus ring: a bright band around the focused button, breathing gently, drawn over
// everything (the focused button is on top where it is).
void drawFocus(DrawList& list) {
    auto& s = ui();
    Button* b = s.padFocus.get();
    if (!b || Input::lastDevice() != InputDevice::Pad || s.nodes.empty()) return;
    const Node* node = nullptr;
    for (const Node& n : s.nodes)
        if (n.obj == &b->gameObject()) node = &n;
    if (!node || !b->isInteractable() || !b->navigable) return;
    constexpr float kPi = 3.14159265f;
    // One breath lasts 72 frames: at frame 18 the sine is 1 and the ring stands 18 pixels out, at
    // frame 54 it is -1 and the ring stands 12 out. Counting frames keeps it repeatable.
    const float t = float(Time::frameCount() % 72) / 72.0f;
    const float breath = 0.5f + 0.5f * std::sin(t * 2 * kPi);
    const float grow = 12 + 6 * breath;
    Rect r = node->rect;
    r = {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    const float radius = std::min(std::min(r.w, r.h) * 0.5f, 50.0f);
    VectorMesh mesh;
    // The wide dark band goes first and the two bright ones over it, which sets the ring off
    // against light backgrounds.
    shapes::roundedBorder(mesh, {r.x - 4, r.y - 4, r.w + 8, r.h + 8}, radius + 4, 18,
                          Color::hex(0x2A1600, 0.7f));
    shapes::roundedBorder(mesh, r, radius, 11, Color::hex(0xFFC21A));
    shapes::roundedBorder(mesh, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, radius - 2, 4,
                          Color::hex(0xFFF6C8, 0.7f + 0.3f * breath));
    // Uses the drawn matrix, so the ring shrinks along with a held button. It has no clip, so a
    // mask does not cut it, and takes the layer of the last canvas in the list.
    UiPainter painter(list, node->mv, node->rect, {1, 1, 1, 1}, {}, s.nodes.back().canvas);
    painter.mesh(mesh, {}, {1, 1, 1, 1});
}

} // namespace

void UiSystem::processInput() {
    auto& s = ui();
    // Game code may have moved or removed elements since the list was last built.
    s.dirty = true;
    // Presses whose element went away are dropped quietly.
    std::erase_if(s.presses,
                  [](const Press& p) { return !p.button && !p.field && !p.slider && !p.scroll; });
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
        case PointerEvent::Kind::Down:
            pointerDown(e);
            break;
        case PointerEvent::Kind::Move:
            pointerMove(e);
            break;
        case PointerEvent::Kind::Up:
            pointerUp(e);
            break;
        }
    }
    for (const WheelEvent& w : Input::wheelEvents())
        wheelAt(w);
    typing();
    padNavigation();
    // Handlers that ran above may have changed the UI after the last measurement.
    s.dirty = true;
}

void UiSystem::layout() {
    // Measured when something asks (input, drawing, a dump, a rectangle's bounds): a headless
    // frame that nobody looks at costs nothing here.
    ui().dirty = true;
}

// For code that reads rectangles between frames; it costs nothing while the list is current.
void UiSystem::ensureLayout() {
    ensureBuilt();
}

void UiSystem::draw(DrawList& list) {
    // Builds even when the flag is clear, since elements can be changed without setting it.
    build();
    for (const Node& n : ui().nodes) {
        // Such a mask still has a node, so it keeps catching presses while its own image stays
        // unseen.
        if (n.hideGraphics) continue;
        for (auto& c : n.obj->components()) {
            if (!c->enabled()) continue;
            // One object may carry several drawables; they are drawn in component order, each with
            // a painter of its own.
            auto* d = dynamic_cast<UiDrawable*>(c.get());
            if (!d) continue;
            UiPainter painter(list, n.mv, n.rect, n.tint, n.clip, n.canvas);
            d->drawUi(painter);
        }
    }
    // Last, and from the same node list, so the ring matches the frame just drawn.
    drawFocus(list);
}

// Lists active objects that have an enabled label, field or button. It goes through the scenes and
// not the nodes, so elements clipped away or covered are included.
std::vector<UiDumpEntry> UiSystem::dump() {
    std::vector<UiDumpEntry> out;
    for (auto& scene : SceneManager::openScenes()) {
        scene->forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return true;
            UiDumpEntry e;
            e.name = o.name();
            if (auto* l = enabledComponent<Label>(o)) e.text = l->text;
            // Replaces a label's text on the same object, and takes what the field displays rather
            // than its raw text.
            if (auto* f = enabledComponent<InputField>(o)) e.text = f->displayText();
            if (auto* b = enabledComponent<Button>(o)) e.interactable = b->isInteractable();
            if (e.text || e.interactable) out.push_back(std::move(e));
            return true;
        });
    }
    return out;
}

// Presses a button or focuses a field by name. No hit test is made, so a covered or scrolled-away
// element responds too; only being inactive or not interactable stops it.
bool UiSystem::tap(const std::string& objectName) {
    GameObject* o = findActive(objectName, [](GameObject& g) {
        return enabledComponent<Button>(g) || enabledComponent<InputField>(g);
    });
    if (!o) {
        // Looks again without the filter, just to tell a wrong kind of object from a wrong name in
        // the log.
        if (findActive(objectName, [](GameObject&) { return true; }))
            Log::warning("tap: '" + objectName + "' is not a button");
        else
            Log::warning("tap: no active UI object named '" + objectName + "'");
        return false;
    }
    if (auto* b = enabledComponent<Button>(*o)) {
        if (!b->isInteractable()) {
            Log::warning("tap: '" + objectName + "' is not interactable");
            return false;
        }
        b->press();
        ui().dirty = true;
        return true;
    }
    auto* f = enabledComponent<InputField>(*o);
    if (!f->isInteractable()) {
        Log::warning("tap: '" + objectName + "' is not interactable");
        return false;
    }
    // Only one field is edited at a time; tapping the one already focused does not end its edit.
    if (InputField* cur = ui().focused.get(); cur && cur != f) cur->endEdit();
    f->focus();
    ui().focused = f;
    return true;
}

bool UiSystem::wheel(const std::string& objectName, int notches) {
    GameObject* o = findActive(
        objectName, [](GameObject& g) { return enabledComponent<ScrollView>(g) != nullptr; });
    if (!o) {
        Log::warning("wheel: no active scroll view named '" + objectName + "'");
        return false;
    }
    enabledComponent<ScrollView>(*o)->wheel(notches);
    ui().dirty = true;
    return true;
}

bool UiSystem::typeText(const std::string& objectName, const std::string& text) {
    GameObject* o = findActive(
        objectName, [](GameObject& g) { return enabledComponent<InputField>(g) != nullptr; });
    if (!o) {
        Log::warning("text: no active input field named '" + objectName + "'");
        return false;
    }
    auto* f = enabledComponent<InputField>(*o);
    if (!f->isInteractable()) {
        Log::warning("text: '" + objectName + "' is not interactable");
        return false;
    }
    // As the player would enter it: the field's rules for typed text apply.
    f->setText("");
    // kMaskedText is what typing() records for a password, so on a password field it is swapped
    // for the placeholder; other text is typed as given.
    f->typed(f->password && text == kMaskedText ? passwordPlaceholder() : text);
    return true;
}

namespace {
// A function-local static is created on first use, so the placeholder can be set or read during
// the start-up of other statics.
std::string& placeholderText() {
    static std::string text = "placeholder-password";
    return text;
}
} // namespace

bool UiSystem::isPasswordField(const std::string& objectName) {
    GameObject* o = findActive(
        objectName, [](GameObject& g) { return enabledComponent<InputField>(g) != nullptr; });
    // False as well when no active field has that name.
    return o && enabledComponent<InputField>(*o)->password;
}

void UiSystem::setPasswordPlaceholder(std::string text) {
    placeholderText() = std::move(text);
}

const std::string& UiSystem::passwordPlaceholder() {
    return placeholderText();
}

// The centre in canvas pixels, measured afresh; empty when no active object of that name has a
// RectTransform.
std::optional<Vec2> UiSystem::screenPosition(const std::string& objectName) {
    build();
    GameObject* o = findActive(
        objectName, [](GameObject& g) { return g.getComponent<RectTransform>() != nullptr; });
    if (!o) return std::nullopt;
    return o->getComponent<RectTransform>()->canvasCenter();
}

GameObject* UiSystem::hitTest(Vec2 canvasPoint) {
    build();
    return hit(canvasPoint);
}

InputField* UiSystem::focusedField() {
    return ui().focused.get();
}

Button* UiSystem::padFocus() {
    return ui().padFocus.get();
}

// Null clears the focus. The next pad navigation then starts from the first target, as it also
// does when this button cannot be focused at that moment.
void UiSystem::setPadFocus(Button* button) {
    ui().padFocus = button;
}

void UiSystem::setRecorder(std::function<void(const std::string&, int64_t)> recorder) {
    ui().recorder = std::move(recorder);
}

// Forgets all input state without notifying the elements: endEdit(), endDrag() and setHeld() are
// not called. The recorder goes too and must be set again, while the password placeholder is
// stored elsewhere and stays.
void UiSystem::reset() {
    auto& s = ui();
    s.presses.clear();
    s.focused.reset();
    s.padFocus.reset();
    s.nodes.clear();
    s.dirty = true;
    s.recorder = nullptr;
}

} // namespace eng
