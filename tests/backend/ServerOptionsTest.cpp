/*
 * Checks how the server's settings are put together from the command line and the environment. The
 * local parse() feeds both to ServerOptions::parse() from plain containers, so the real
 * environment of the test run plays no part. A result holds either the complete options or an
 * error whose message names what was wrong. The tests cover which source wins, when the
 * application key may be left out, and how passwords are masked for display.
 */
#include "backend/ServerOptions.h"

#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace backend {
namespace {

using Env = std::map<std::string, std::string>;

// The first argument is the program name, as in main(). The lookup returns null for a variable
// that is not set, as getenv does, so unset and empty stay different.
eng::net::Result<ServerOptions> parse(std::vector<std::string> args, Env env = {}) {
    std::vector<const char*> argv{"partyline-server"};
    // By reference, because argv keeps pointers into these strings; pointers into a loop copy
    // would dangle.
    for (auto& a : args)
        argv.push_back(a.c_str());
    return ServerOptions::parse(int(argv.size()), argv.data(), [&](const char* n) -> const char* {
        auto it = env.find(n);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

TEST(ServerOptions, FlagsOverrideTheEnvironment) {
    // Both spellings, --port=9001 and --threads 12, are accepted. Port and threads are also set in
    // the environment and lose there; the key and the database have no flag here, so the
    // environment supplies them.
    auto o = parse({"--port=9001", "--threads", "12", "--rate-limit", "0"},
                   {{"PARTYLINE_PORT", "7000"},
                    {"PARTYLINE_APP_KEY", "from-env-0123456789"},
                    {"PARTYLINE_DATABASE", "postgresql://u:pw@db/partyline"},
                    {"PARTYLINE_THREADS", "3"}});
    ASSERT_TRUE(o.ok()) << o.error().message;
    EXPECT_EQ(o.value().api.port, 9001);
    EXPECT_EQ(o.value().api.threads, 12u);
    EXPECT_EQ(o.value().api.ratePerSecond, 0);
    EXPECT_EQ(*o.value().api.appKey, "from-env-0123456789");
    EXPECT_EQ(o.value().database, "postgresql://u:pw@db/partyline");
    // Only the masked text hides the password; the option itself keeps it, as the line above
    // shows.
    EXPECT_EQ(StoreFactory::redacted(o.value().database), "postgresql://u:***@db/partyline");
    EXPECT_EQ(StoreFactory::redacted("pg:host=db password=s3cret user=x"),
              "pg:host=db password=*** user=x");
}

TEST(ServerOptions, TheApplicationKeyIsRequiredUnlessDevelopmentModeIsAskedFor) {
    auto none = parse({});
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().message.find("No application key"), std::string::npos);
    auto dev = parse({"--dev"});
    ASSERT_TRUE(dev.ok());
    // Development mode leaves the key unset instead of making one up.
    EXPECT_FALSE(dev.value().api.appKey);
    EXPECT_TRUE(parse({}, {{"PARTYLINE_DEV", "1"}}).ok());

    test::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // parse() reads it. The line break at its end must not become part of the key.
    std::ofstream(dir.file("key")) << "key-from-a-file-0123\n";
    auto file = parse({"--app-key-file", dir.file("key")});
    ASSERT_TRUE(file.ok()) << file.error().message;
    EXPECT_EQ(*file.value().api.appKey, "key-from-a-file-0123");
    // Whichever of the two options the command line names wins over the environment.
    auto fileOverEnv =
        parse({"--app-key-file", dir.file("key")}, {{"PARTYLINE_APP_KEY", "old-env-key-0123"}});
    ASSERT_TRUE(fileOverEnv.ok());
    EXPECT_EQ(*fileOverEnv.value().api.appKey, "key-from-a-file-0123");
    auto flagOverEnvFile =
        parse({"--app-key", "flag-key-0123456789"}, {{"PARTYLINE_APP_KEY_FILE", dir.file("key")}});
    ASSERT_TRUE(flagOverEnvFile.ok());
    EXPECT_EQ(*flagOverEnvFile.value().api.appKey, "flag-key-0123456789");
    // With both in the environment and neither on the command line, the key given directly beats
    // the file.
    auto envOverEnvFile = parse({}, {{"PARTYLINE_APP_KEY", "env-key-0123456789"},
                                     {"PARTYLINE_APP_KEY_FILE", dir.file("key")}});
    ASSERT_TRUE(envOverEnvFile.ok());
    EXPECT_EQ(*envOverEnvFile.value().api.appKey, "env-key-0123456789");
}

TEST(ServerOptions, BadValuesNameTheOption) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--port", "70000"}, "--port"},
        {{"--port"}, "needs a value"},
        {{"--threads", "many"}, "--threads"},
        {{"--sqlite-sync", "sometimes"}, "--sqlite-sync"},
        {{"--password-hashing", "none"}, "--password-hashing"},
        {{"--classes", "/no/such/file.json"}, "Cannot read the class settings"},
        {{"--colour", "blue"}, "Unknown option --colour"},
        {{"stray"}, "Unexpected argument"},
    };
    for (auto [args, fragment] : cases) {
        // Without a key, the missing key could be reported instead of the fault under test. It
        // goes in front because at the end it would stand where the bare --port looks for its
        // value. The loop variables are copies, so the table stays unchanged.
        args.insert(args.begin(), "--app-key=k-0123456789abcdef");
        auto o = parse(args);
        ASSERT_FALSE(o.ok()) << fragment;
        EXPECT_NE(o.error().message.find(fragment), std::string::npos) << o.error().message;
    }
}

} // namespace
} // namespace backend
