// The floors of the code base, held by a test because every library shares the repository root as
// its include folder: the engine knows no game, content, backend or application; the game knows no
// content or backend and speaks to no outside library directly; the backend and the service know
// only the wire types and the log of the engine; only the game's application picks a backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Floor {
    std::string folder;               // files under this folder (the longest match wins)
    std::vector<std::string> allowed; // project includes they may name (prefixes)
    std::vector<std::string> banned;  // outside headers they may not name (prefixes)
    std::vector<std::string> hidden;  // project headers they may not name, though allowed above
};

// The engine's wire types, log and number texts stand alone: the backend and the service link
// them without the rest of the engine.
const std::vector<std::string> kNetOnly = {"engine/net/", "engine/core/Log.h",
                                           "engine/core/CharConv.h"};
const std::vector<std::string> kOutsideLibraries = {"SDL",    "box2d/",    "sqlite3.h", "libpq",
                                                    "sodium", "httplib.h", "boost/"};

// What lies below the engine's physics, for its benchmarks only.
const std::vector<std::string> kBelowTheEngine = {"engine/physics/NativeAccess.h"};

std::vector<Floor> floors() {
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        {"engine/", {"engine/"}, {}},
        {"engine/net/", kNetOnly, {}},
        {"game/", {"engine/", "game/"}, kOutsideLibraries, kBelowTheEngine},
        {"content/", {"engine/", "game/", "content/"}, kOutsideLibraries, kBelowTheEngine},
        {"backend/", with({"backend/"}, kNetOnly), {}},
        {"apps/partyline-server/", with({"backend/", "apps/partyline-server/"}, kNetOnly), {}},
        {"apps/partyline/",
         {"engine/", "game/", "content/", "backend/", "apps/partyline/"},
         {},
         kBelowTheEngine},
        // The browser has no embedded service: the page's main picks the fetch client.
        {"apps/partyline-web/",
         {"engine/", "game/", "content/", "apps/partyline-web/"},
         {},
         kBelowTheEngine},
    };
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Every include that crosses a floor under `root`, as "file:line: include" lines.
std::vector<std::string> crossings(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    const auto rules = floors();
    std::vector<std::string> found;
    for (const auto& top : {"engine", "game", "content", "backend", "apps"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::string file = fs::relative(entry.path(), root).generic_string();
            const Floor* floor = nullptr;
            for (const auto& f : rules)
                if (startsWith(file, f.folder) &&
                    (!floor || f.folder.size() > floor->folder.size()))
                    floor = &f;
            if (!floor) continue;
            std::string here = fs::path(file).parent_path().generic_string() + "/";
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch m;
                if (!std::regex_search(text, m, include)) continue;
                std::string name = m[2];
                bool quoted = m[1] == "\"";
                bool ok;
                if (!quoted) {
                    ok = std::none_of(floor->banned.begin(), floor->banned.end(),
                                      [&](const std::string& b) { return startsWith(name, b); });
                } else {
                    // A name without a folder is a neighbour in the same folder.
                    std::string full = name.find('/') == std::string::npos ? here + name : name;
                    auto under = [&](const std::vector<std::string>& prefixes) {
                        return std::any_of(
                            prefixes.begin(), prefixes.end(),
                            [&](const std::string& a) { return startsWith(full, a); });
                    };
                    ok = full.find("..") == std::string::npos && under(floor->allowed) &&
                         !under(floor->hidden);
                }
                if (!ok) found.push_back(file + ":" + std::to_string(line) + ": " + name);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class LayerIncludesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("partyline-layers-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }

    fs::path root;
};

TEST_F(LayerIncludesTest, TheSourcesKeepToTheirFloors) {
    auto found = crossings(PARTYLINE_SOURCE_DIR);
    std::string list;
    for (const auto& f : found)
        list += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << "includes across a floor:\n" << list;
}

TEST_F(LayerIncludesTest, EachKindOfCrossingIsFound) {
    write("engine/core/A.cpp", "#include \"engine/core/B.h\"\n#include \"game/state/G.h\"\n");
    write("engine/net/N.cpp",
          "#include \"engine/core/Log.h\"\n #  include \"engine/core/Time.h\"\n");
    write("game/run/R.cpp", "#include \"engine/core/B.h\"\n#include \"content/Registry.h\"\n"
                            "#include <box2d/box2d.h>\n#include <vector>\n");
    write("content/C.cpp", "#include \"game/run/R.h\"\n#include \"backend/Service.h\"\n"
                           "#include \"engine/physics/NativeAccess.h\"\n");
    write("backend/S.cpp", "#include \"engine/net/Value.h\"\n#include \"engine/render/Display.h\"\n"
                           "#include <sqlite3.h>\n");
    write("apps/partyline-server/main.cpp",
          "#include \"backend/S.h\"\n#include \"content/Game.h\"\n");
    write("apps/partyline/main.cpp", "#include \"Options.h\"\n#include \"backend/Service.h\"\n");
    write("game/run/Up.cpp", "#include \"../../content/Game.h\"\n");

    std::vector<std::string> expected = {
        "apps/partyline-server/main.cpp:2: content/Game.h",
        "backend/S.cpp:2: engine/render/Display.h",
        "content/C.cpp:2: backend/Service.h",
        "content/C.cpp:3: engine/physics/NativeAccess.h",
        "engine/core/A.cpp:2: game/state/G.h",
        "engine/net/N.cpp:2: engine/core/Time.h",
        "game/run/R.cpp:2: content/Registry.h",
        "game/run/R.cpp:3: box2d/box2d.h",
        "game/run/Up.cpp:1: ../../content/Game.h",
    };
    EXPECT_EQ(crossings(root), expected);
}

} // namespace
