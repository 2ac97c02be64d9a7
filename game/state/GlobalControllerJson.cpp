/*
 * Builds the JSON text of the game-state record in one pass: dump copies each state field straight
 * from the static members of GlobalController into an ordered object, then prints it. Float fields
 * go through readable first, so that they print in short decimal form. Nothing is cached or
 * changed, so a call shows the fields as they stand at that moment.
 */
#include "game/state/GlobalControllerJson.h"

#include "engine/core/CharConv.h"
#include "game/state/GlobalController.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// A float widened to double prints as 0.10000000149011612; its shortest decimal form reads as
// the value the game meant.
double readable(float v) {
    char buf[32];
    // One byte is held back from toChars for the terminator that strtod needs. For 0.1f the buffer
    // gets "0.1", and strtod returns the double nearest to 0.1, which prints as 0.1 again.
    auto [end, ec] = eng::toChars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc()) return double(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

} // namespace

std::string GlobalControllerJson::dump(int indent) {
    using G = GlobalController;
    // ordered_json keeps insertion order, so the assignments below fix the order of the keys in
    // the output.
    nlohmann::ordered_json j;
    j["nowgamemode"] = G::nowgamemode;
    j["selectedplayerid"] = G::selectedplayerid;
    j["totalstarcnt"] = G::totalstarcnt;
    j["nowstage"] = int32_t(G::nowstage);
    j["highmileage"] = G::highmileage;
    j["bgmvolume"] = readable(G::bgmvolume);
    j["sevolume"] = readable(G::sevolume);
    j["viberation"] = G::viberation;
    j["characterlevel"] = G::characterlevel;
    j["opencharacternum"] = G::opencharacternum;
    j["langsetting"] = int32_t(G::langsetting);
    if (G::partymemberid.empty())
        j["partymemberid"] = nullptr;
    else
        j["partymemberid"] = G::partymemberid;
    j["getstarcnt"] = G::getstarcnt;
    j["getnowstagemileage"] = G::getnowstagemileage;
    j["gettotalmileage"] = G::gettotalmileage;
    j["oldgettotalmileage"] = G::oldgettotalmileage;
    j["nextstagemileage"] = G::nextstagemileage;
    j["nowknockout"] = G::nowknockout;
    j["nowcombo"] = G::nowcombo;
    j["bestcombo"] = G::bestcombo;
    j["nowjumppower"] = readable(G::nowjumppower);
    j["nowmovespeed"] = readable(G::nowmovespeed);
    j["addmovespeed"] = readable(G::addmovespeed);
    j["nowplayercnt"] = G::nowplayercnt;
    j["mincameraposy"] = readable(G::mincameraposy);
    j["nowgoalcnt"] = G::nowgoalcnt;
    j["iscontinue"] = G::iscontinue;
    j["magicalpower"] = readable(G::magicalpower);
    j["maxmagicalpower"] = readable(G::maxmagicalpower);
    j["magicalmode"] = G::magicalmode;
    j["mapclearcnt"] = G::mapclearcnt;
    j["isRewardSuccessed"] = G::isRewardSuccessed;
    j["isquestcomplete"] = G::isquestcomplete;
    j["questnum"] = G::questnum;
    j["questparam"] = G::questparam;
    j["questreward"] = G::questreward;
    j["queststartmileage"] = G::queststartmileage;
    j["questprogress"] = G::questprogress;
    // Nested arrays: row 0 holds the Japanese texts, row 1 the English ones, 32 in each.
    j["questdetail"] = G::questdetail;
    // Texts are the game's own UTF-8; replace rather than throw should one ever be broken.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
