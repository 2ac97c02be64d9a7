/*
 * Turns the game state into a flat byte string and back. visit names the fields once; capture
 * walks them with Writer and restore with Reader, so both directions share one order. No field
 * names or version number are stored, which makes the order of calls in visit the format itself:
 * moving, adding or removing one changes what existing bytes mean. restore reports the first
 * problem the walk met.
 */
#include "game/state/RunStartState.h"

#include "engine/core/BitCast.h"

#include "game/state/GlobalController.h"

#include <cmath>

namespace RunStartState {

namespace {

using GC = GlobalController;

// One list of the fields, walked for writing and for reading alike.
template <class V> void visit(V& v) {
    v.i32(GC::nowgamemode, 0, 4);
    v.i32(GC::selectedplayerid, 0, GC::CHARANUM_COUNT - 1);
    v.i32(GC::totalstarcnt, 0, 999999999);
    v.stage(GC::nowstage);
    v.i32(GC::highmileage, 0, 999999999);
    v.f32(GC::bgmvolume);
    v.f32(GC::sevolume);
    v.flag(GC::viberation);
    v.list(GC::characterlevel, GC::CHARANUM_COUNT, 0, 1000);
    v.i32(GC::opencharacternum, 0, GC::CHARANUM_COUNT);
    v.lang(GC::langsetting);
    v.list(GC::partymemberid, GC::MAXPARTYMEMBER, 0, GC::CHARANUM_COUNT - 1);
    v.i32(GC::getstarcnt, 0, 999999999);
    v.i32(GC::getnowstagemileage, 0, 999999999);
    v.i32(GC::gettotalmileage, 0, 999999999);
    v.i32(GC::oldgettotalmileage, 0, 999999999);
    v.i32(GC::nextstagemileage, 0, 999999999);
    v.i32(GC::nowknockout, 0, 999999999);
    v.i32(GC::nowcombo, 0, 999999999);
    v.i32(GC::bestcombo, 0, 999999999);
    v.f32(GC::nowjumppower);
    v.f32(GC::nowmovespeed);
    v.f32(GC::addmovespeed);
    v.i32(GC::nowplayercnt, 0, GC::MAXPARTYMEMBER);
    v.f32(GC::mincameraposy);
    v.i32(GC::nowgoalcnt, 0, 999999999);
    v.flag(GC::iscontinue);
    v.f32(GC::magicalpower);
    v.f32(GC::maxmagicalpower);
    v.flag(GC::magicalmode);
    for (auto& n : GC::mapclearcnt)
        v.i32(n, 0, 999999999);
    v.flag(GC::isRewardSuccessed);
    v.flag(GC::isquestcomplete);
    v.i32(GC::questnum, 0, GC::QUEST_NUMBER_COUNT - 1);
    v.i32(GC::questparam, 0, 999999999);
    v.i32(GC::questreward, 0, 999999999);
    v.i32(GC::queststartmileage, 0, 999999999);
    for (auto& n : GC::questprogress)
        v.i32(n, 0, 999999999);
}

struct Writer {
    std::vector<uint8_t> out;
    // Lowest byte first, whatever the machine's own order: 500 (0x1F4) is written as F4 01 00 00.
    void u32(uint32_t x) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(x >> (8 * i)));
    }
    // The bounds matter only to Reader; they are accepted here so that visit can call both types
    // alike.
    void i32(int32_t& x, int32_t, int32_t) { u32(uint32_t(x)); }
    void f32(float& x) { u32(eng::bitCast<uint32_t>(x)); }
    void flag(bool& b) { out.push_back(b ? 1 : 0); }
    void stage(GC::STAGE& s) { u32(uint32_t(s)); }
    void lang(GC::LANG& l) { u32(uint32_t(l)); }
    void list(std::vector<int32_t>& xs, size_t maxSize, int32_t, int32_t) {
        // The count byte holds the capped size, to match the entries that follow: 22 levels with a
        // maxSize of 20 give the byte 20 and then 20 numbers.
        out.push_back(uint8_t(std::min(xs.size(), maxSize)));
        for (size_t i = 0; i < xs.size() && i < maxSize; ++i)
            u32(uint32_t(xs[i]));
    }
};

struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    std::string bad;
    bool u32(uint32_t& x) {
        // at never passes in.size(), so this subtraction cannot wrap around.
        if (in.size() - at < 4) return fail("too short");
        x = 0;
        for (int i = 0; i < 4; ++i)
            x |= uint32_t(in[at++]) << (8 * i);
        return true;
    }
    bool fail(const char* why) {
        // Only the first reason is kept; the walk goes on after it, and later failures may just
        // follow from it.
        if (bad.empty()) bad = why;
        return false;
    }
    void i32(int32_t& x, int32_t lo, int32_t hi) {
        uint32_t u;
        if (!u32(u)) return;
        int32_t v = int32_t(u);
        if (v < lo || v > hi) fail("a count or number out of its range");
        x = v;
    }
    void f32(float& x) {
        uint32_t u;
        if (!u32(u)) return;
        float f = eng::bitCast<float>(u);
        // The isfinite test is needed for NaN, which would slip past the size limit because NaN >
        // 1e6 is false.
        if (!std::isfinite(f) || std::fabs(f) > 1e6f) fail("a measure out of its range");
        x = f;
    }
    void flag(bool& b) {
        if (at >= in.size()) {
            fail("too short");
            return;
        }
        uint8_t v = in[at++];
        if (v > 1) fail("a switch that is neither on nor off");
        b = v == 1;
    }
    void stage(GC::STAGE& s) {
        // Starts at 0 because i32 leaves v untouched when the bytes run out.
        int32_t v = 0;
        i32(v, 0, GC::STAGE_COUNT - 1);
        s = GC::STAGE(v);
    }
    void lang(GC::LANG& l) {
        int32_t v = 0;
        i32(v, 0, GC::LANG_COUNT - 1);
        l = GC::LANG(v);
    }
    void list(std::vector<int32_t>& xs, size_t maxSize, int32_t lo, int32_t hi) {
        if (at >= in.size()) {
            fail("too short");
            return;
        }
        size_t n = in[at++];
        // A count of 0 is valid: partymemberid is empty until the first run is set up.
        if (n > maxSize) {
            fail("a list longer than the game keeps");
            return;
        }
        xs.assign(n, 0);
        for (auto& x : xs)
            i32(x, lo, hi);
    }
};

} // namespace

std::vector<uint8_t> capture() {
    Writer w;
    visit(w);
    return w.out;
}

bool restore(const std::vector<uint8_t>& bytes, std::string* error) {
    Reader r{bytes};
    visit(r);
    // Bytes left over mean a different layout even when each field passed its check, so the walk
    // must end exactly at the end of the input.
    if (r.bad.empty() && r.at != bytes.size()) r.bad = "bytes after the end";
    if (!r.bad.empty()) {
        if (error) *error = "start state: " + r.bad;
        return false;
    }
    return true;
}

} // namespace RunStartState
