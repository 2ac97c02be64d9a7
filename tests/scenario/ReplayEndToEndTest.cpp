// The whole path of a replay-checked score, as a player and a cheater meet it: the game plays a
// run from the home screen, sends it from the result screen to a real partyline-server that
// checks replays, and the record is on the board. Then the same game sends the same kind of run
// through a proxy that raises the score on the way (what a cheater's tool does to the game's own
// request): the service refuses it, the board stays without it, and the game says why on the
// board's message line. Both boards are kept as pictures.
#include "support/GameProcess.h"
#include "support/ServiceProcess.h"
#include "support/ShotPath.h"
#include "support/TempDataDir.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using nlohmann::json;

const std::string kAppKey = "end-to-end-app-key-0123456789";

/// partyline-server with replay checks on, as deployment runs it.
testsupport::ServiceProcess startService(const std::string& dir) {
    // No address-space limit: a sanitizer build of the verifier maps far more than it uses.
    return testsupport::ServiceProcess(PARTYLINE_SERVER_BIN,
                                       {"--database", dir + "/board.sqlite", "--verifiers",
                                        PARTYLINE_VERIFY_BIN, "--verify-memory-mb", "0",
                                        "--verify-seconds", "60", "--password-hashing",
                                        "test-only-fast"},
                                       dir + "/server.out", {{"PARTYLINE_APP_KEY", kAppKey}});
}

/// Passes the game's requests on to the service, adding 1000 to the score of every record sent.
class ScoreRaisingProxy {
public:
    explicit ScoreRaisingProxy(int servicePort) : servicePort_(servicePort) {
        auto forward = [this](const httplib::Request& req, httplib::Response& res) {
            httplib::Client service("127.0.0.1", servicePort_);
            service.set_read_timeout(120, 0);
            httplib::Headers headers;
            for (const auto& [k, v] : req.headers)
                if (k.rfind("X-Partyline", 0) == 0 || k == "Content-Type") headers.emplace(k, v);
            std::string body = req.body;
            json j = json::parse(body, nullptr, false);
            if (j.is_object() && j.contains("fields") && j["fields"].contains("score")) {
                j["fields"]["score"] = j["fields"]["score"].get<double>() + 1000;
                body = j.dump();
                ++raised;
            }
            httplib::Result r = req.method == "GET" ? service.Get(req.target, headers)
                                : req.method == "PUT"
                                    ? service.Put(req.target, headers, body, "application/json")
                                : req.method == "DELETE"
                                    ? service.Delete(req.target, headers)
                                    : service.Post(req.target, headers, body, "application/json");
            if (!r) {
                res.status = 502;
                return;
            }
            res.status = r->status;
            res.set_content(r->body, r->get_header_value("Content-Type").c_str());
        };
        server_.Get(".*", forward);
        server_.Post(".*", forward);
        server_.Put(".*", forward);
        server_.Delete(".*", forward);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ScoreRaisingProxy() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::atomic<int> raised{0};

private:
    int servicePort_;
    int port_ = 0;
    httplib::Server server_;
    std::thread thread_;
};

struct Session {
    int exitCode;
    json state;
    std::string err;
};

/// A player's session from the home screen in the data folder `data` that uses the service at
/// `port`: a run that ends at the first cliff, the name typed on the board, send, and the board a
/// few seconds later; the state and a picture of it at the end.
Session play(const testsupport::TempDataDir& dir, const std::string& data, int port,
             const std::string& shot) {
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.json") << json{
        {"online.serviceAddress", "http://127.0.0.1:" + std::to_string(port)},
        {"online.appKey", kAppKey},
        {"online.timeoutSeconds", 120}}.dump();
    const std::string inputs = dir.file("session.txt");
    std::ofstream(inputs) << "20 tap onCharacterSelect\n60 key N\n70 key N\n80 key M\n"
                             "1000 text nameInputField Runner\n1010 tap SendScore\n";
    test::GameRun run =
        test::runGame({"--headless", "--data-dir", data, "--seed", "5", "--input", inputs,
                       "--frames", "1400", "--dump-state", "-", "--screenshot", shot});
    Session s{run.exitCode, json::object(), run.err};
    std::string dump = test::dumpedState(run);
    if (!dump.empty()) s.state = json::parse(dump);
    return s;
}

/// The texts of the board's labels named `name`, and how many rows show `text` anywhere.
std::string uiText(const json& state, const std::string& name) {
    for (const auto& u : state.at("ui"))
        if (u.value("name", "") == name && u.contains("text")) return u.at("text");
    return "<none>";
}
int rowsShowing(const json& state, const std::string& text) {
    int n = 0;
    for (const auto& u : state.at("ui"))
        if (u.contains("text") && u.at("text") == text) ++n;
    return n;
}

TEST(ReplayEndToEnd, AnHonestRunReachesTheBoardAndARaisedScoreIsRefusedWithAMessage) {
    testsupport::TempDataDir dir;
    testsupport::ServiceProcess service = startService(dir.path());
    ASSERT_TRUE(service.healthy());

    Session honest = play(dir, dir.file("honest"), service.port(),
                          test::shotPath("replay-end-to-end-honest.png"));
    ASSERT_EQ(honest.exitCode, 0) << honest.err;
    ASSERT_EQ(honest.state.at("scene"), "RankingBoard");
    const int mileage = honest.state.at("gettotalmileage");
    ASSERT_GT(mileage, 0);
    EXPECT_EQ(uiText(honest.state, "sendMessageLabel"), "");
    EXPECT_EQ(uiText(honest.state, "highScoreLabel"), std::to_string(mileage)) << "registered";
    EXPECT_GE(rowsShowing(honest.state, "Runner"), 2) << "on the board: top list and neighbours";

    // Another player's device, its request changed on the way.
    ScoreRaisingProxy proxy(service.port());
    Session forged =
        play(dir, dir.file("forged"), proxy.port(), test::shotPath("replay-end-to-end-forged.png"));
    ASSERT_EQ(forged.exitCode, 0) << forged.err;
    ASSERT_EQ(forged.state.at("scene"), "RankingBoard");
    EXPECT_GE(proxy.raised.load(), 1) << "the proxy raised the score of the send";
    EXPECT_EQ(uiText(forged.state, "sendMessageLabel"),
              "記録とリプレイが一致しないため登録できません");
    EXPECT_EQ(uiText(forged.state, "highScoreLabel"), "-----") << "not registered";
    EXPECT_EQ(rowsShowing(forged.state, std::to_string(mileage + 1000)), 0)
        << "the raised score is nowhere on the board";
    EXPECT_GE(rowsShowing(forged.state, "Runner"), 1) << "the honest record is still there";
}

} // namespace
