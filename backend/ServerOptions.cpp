/*
 * Builds the server's settings from the command line and the environment, or says what is wrong
 * with them. One table of flags drives the environment lookup, the recognition of arguments and
 * the help text. parse first gathers raw text by option name, the environment before the arguments
 * so that the latter overwrite it, and only then converts and range-checks each value into
 * ServerOptions. The first failure ends parsing with an error. The values are read with has first
 * and the lookup second, an order the helpers inside parse depend on.
 */
#include "backend/ServerOptions.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace backend {

using eng::net::Error;
using eng::net::Result;

namespace {

// `name` is also the key under which parse keeps the value. A null `env` means the option can come
// from the command line alone. Without takesValue the next argument is left alone, though
// "--dev=off" is still accepted.
struct Flag {
    const char* name; // without the leading "--"
    const char* env;
    const char* help;
    bool takesValue = true;
};

// An entry here makes an option recognised and listed, but parse needs its own block to act on it,
// under the same spelling. The defaults and limits quoted in the help are plain text, so a changed
// default has to be changed here too. The table is built once, and pointers into it stay valid.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> f = {
        {"host", "PARTYLINE_HOST", "address to listen on (default 127.0.0.1; 0.0.0.0 for all)"},
        {"port", "PARTYLINE_PORT", "TCP port (default 8080; 0 picks a free one)"},
        {"database", "PARTYLINE_DATABASE",
         "SQLite file path (default partyline.sqlite), or a PostgreSQL URI postgresql://... or "
         "pg:<libpq conninfo>"},
        {"app-key", "PARTYLINE_APP_KEY", "application key every client must send (required)"},
        {"app-key-file", "PARTYLINE_APP_KEY_FILE", "read the application key from this file"},
        {"dev", "PARTYLINE_DEV", "development mode: start without an application key", false},
        {"classes", "PARTYLINE_CLASSES", "JSON file declaring record classes (default: HiScore)"},
        {"threads", "PARTYLINE_THREADS", "threads that run requests (8)"},
        {"hash-threads", "PARTYLINE_HASH_THREADS",
         "threads that run sign-ups and log-ins, which hash passwords (4)"},
        {"io-threads", "PARTYLINE_IO_THREADS",
         "threads that read and write connections (0: half the cores, 2 to 8)"},
        {"max-connections", "PARTYLINE_MAX_CONNECTIONS", "connections open at once (10000)"},
        {"max-connections-per-address", "PARTYLINE_MAX_CONNECTIONS_PER_ADDRESS",
         "connections open at once from one client address (64)"},
        {"tls-cert", "PARTYLINE_TLS_CERT",
         "PEM certificate chain: serve HTTPS (with --tls-key; both re-read on SIGHUP)"},
        {"tls-key", "PARTYLINE_TLS_KEY", "PEM private key of the certificate"},
        {"web", "PARTYLINE_WEB",
         "serve the web game built by scripts/build-web from this folder on the same origin"},
        {"db-connections", "PARTYLINE_DB_CONNECTIONS", "database connections per process (16)"},
        {"max-body", "PARTYLINE_MAX_BODY", "largest request body in bytes (16384)"},
        {"rate-limit", "PARTYLINE_RATE_LIMIT",
         "requests per second per client address (50; 0 turns the limit off)"},
        {"rate-burst", "PARTYLINE_RATE_BURST", "requests a client may send at once (100)"},
        {"max-find-limit", "PARTYLINE_MAX_FIND_LIMIT", "most records one find returns (100)"},
        {"record-cache", "PARTYLINE_RECORD_CACHE",
         "records kept in memory for the board's reads (100000, a few hundred bytes each; 0: "
         "none)"},
        {"session-days", "PARTYLINE_SESSION_DAYS", "days a log-in session lasts (365)"},
        {"sqlite-sync", "PARTYLINE_SQLITE_SYNC",
         "full (default: commits survive power loss) or normal (survive a process crash)"},
        {"password-hashing", "PARTYLINE_PASSWORD_HASHING",
         "interactive (default, Argon2id 64 MiB) or test-only-fast (tests only: weak!)"},
        {"request-log", "PARTYLINE_REQUEST_LOG", "on (default) or off: one log line per request"},
        {"log-file", "PARTYLINE_LOG_FILE", "also write the log to this file"},
        {"verifiers", "PARTYLINE_VERIFIERS",
         "partyline-verify programs, ':' between several (one per game version): a record of a "
         "class that takes replays is stored only when its run replays to it"},
        {"verify-seconds", "PARTYLINE_VERIFY_SECONDS", "wall time one replay check may take (10)"},
        {"verify-memory-mb", "PARTYLINE_VERIFY_MEMORY_MB",
         "address space of one replay check in MiB (1024; 0: no limit)"},
        {"verify-concurrency", "PARTYLINE_VERIFY_CONCURRENCY", "replay checks at once (2)"},
        {"verify-booted", "PARTYLINE_VERIFY_BOOTED",
         "on (default) or off: keep each verifier booted and fork every check from it, or start "
         "it afresh for each check"},
        {"help", nullptr, "show this text", false},
    };
    return f;
}

// Status 0, since the error concerns startup and answers no request.
Error bad(const std::string& m) {
    return Error{0, "invalid_option", m};
}

// Accepts the text only when all of it is a decimal number from lo to hi, so "16k" is refused.
// strtoll clamps a number too large for it to the end of its range, which the bounds used in parse
// then refuse. `out` is left as it was on failure.
bool toInt(const std::string& s, long long lo, long long hi, long long* out) {
    // Without this, empty text would read as 0: strtoll converts nothing and leaves `end` at the
    // terminator, which looks like a complete number.
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// None means the file could not be opened; an empty file gives an empty string. Binary mode keeps
// the bytes as they are.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

std::string ServerOptions::usage() {
    std::string s = "Usage: partyline-server [options]\n\nEvery option can also be set in the "
                    "environment variable named after it; options win.\n\n";
    for (const auto& f : flags()) {
        std::string left = std::string("  --") + f.name + (f.takesValue ? " VALUE" : "");
        // Pads short names to a common column: "  --port VALUE" has 14 characters and grows to 26.
        // A longer one, such as max-connections-per-address at 37, keeps its length and moves its
        // help text to the right.
        if (left.size() < 26) left.resize(26, ' ');
        s += left + " " + f.help + (f.env ? std::string(" [") + f.env + "]" : "") + "\n";
    }
    return s;
}

// A later argument replaces an earlier one of the same name. The environment is reached only
// through `env`, which returns null for a variable that is not set.
Result<ServerOptions> ServerOptions::parse(int argc, const char* const* argv,
                                           const std::function<const char*(const char*)>& env) {
    std::map<std::string, std::string> values;
    std::set<std::string> given; // on the command line, not from the environment
    // Has to run before the arguments are read, so that they win. A variable set to empty text
    // still counts as set: an empty PARTYLINE_DATABASE is refused below, not replaced by the
    // default.
    for (const auto& f : flags())
        if (f.env)
            if (const char* v = env(f.env)) values[f.name] = v;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) return bad("Unexpected argument \"" + arg + "\".");
        std::string name = arg.substr(2), value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--database=pg:host=db" gives the name "database" and
        // the value "pg:host=db".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            // Kept apart from the value itself, because "--log-file=" gives an empty value on
            // purpose and must not consume the next argument.
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const auto& f : flags())
            if (name == f.name) flag = &f;
        if (!flag) return bad("Unknown option --" + name + '.');
        if (flag->takesValue && !inlineValue) {
            if (i + 1 >= argc) return bad("Option --" + name + std::string(" needs a value."));
            // Takes the next argument whatever it looks like, and moves i on so that it is not
            // read as an option itself.
            value = argv[++i];
        } else if (!flag->takesValue && !inlineValue) {
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            // A bare flag is stored as text that `boolean` below reads as true, so flags and
            // environment variables share one path.
            value = "1";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        values[name] = value;
        given.insert(name);
    }

    ServerOptions o;
    // Uses count because values[k] would insert an empty entry and make the option look given. For
    // the same reason, the helpers below should be called only after has.
    auto has = [&](const char* k) { return values.count(k) > 0; };
    // The return value says whether the text was understood; the setting itself goes to `out`,
    // untouched on failure. Empty text means off.
    auto boolean = [&](const char* k, bool* out) {
        const std::string& v = values[k];
        if (v == "1" || v == "true" || v == "on" || v == "yes")
            *out = true;
        else if (v == "0" || v == "false" || v == "off" || v == "no" || v.empty())
            *out = false;
        else
            return false;
        return true;
    };
    auto integer = [&](const char* k, long long lo, long long hi, long long* out) {
        return toInt(values[k], lo, hi, out);
    };
    long long n = 0;

    // Asking for help does not end parsing. It lifts the demand for an application key further
    // down, but other bad options are still reported.
    if (has("help") && !boolean("help", &o.help)) return bad("--help takes no value.");
    if (has("host")) o.api.host = values["host"];
    if (has("port")) {
        if (!integer("port", 0, 65535, &n)) return bad("--port needs a number from 0 to 65535.");
        o.api.port = int(n);
    }
    if (has("database")) o.database = values["database"];
    // Stands outside the test above, so it covers the value in effect, given or default.
    if (o.database.empty()) return bad("--database must not be empty.");
    if (has("dev") && !boolean("dev", &o.development))
        return bad("--dev (PARTYLINE_DEV) must be 1/true/on or 0/false/off.");
    if (has("app-key-file")) {
        auto text = readFile(values["app-key-file"]);
        if (!text) return bad("Cannot read the application key file " + values["app-key-file"]);
        // Drops the line end that editors leave after the key, and trailing spaces with it. Spaces
        // at the start or inside are kept as part of the key.
        while (!text->empty() &&
               (text->back() == '\n' || text->back() == '\r' || text->back() == ' '))
            text->pop_back();
        o.api.appKey = *text;
    }
    // Two options set one key: a flag wins over the environment across both, so a key file
    // named on the command line is not overridden by an old PARTYLINE_APP_KEY.
    if (has("app-key") && (given.count("app-key") || !given.count("app-key-file")))
        o.api.appKey = values["app-key"];
    // An empty key counts as none, whether from an empty variable or a file holding just a line
    // end. The check below then refuses to start, unless development mode or help was asked for.
    if (o.api.appKey && o.api.appKey->empty()) o.api.appKey.reset();
    if (!o.api.appKey && !o.development && !o.help)
        return bad("No application key: set --app-key, --app-key-file or PARTYLINE_APP_KEY "
                   "(or --dev to run without one during development).");
    if (has("classes")) {
        auto text = readFile(values["classes"]);
        if (!text) return bad("Cannot read the class settings file " + values["classes"]);
        auto schema = Schema::fromJson(*text);
        // Passes on the message alone, which already starts with "Class settings:"; the code
        // becomes invalid_option like the others here.
        if (!schema.ok()) return bad(schema.error().message);
        o.service.schema = std::move(schema.value());
    }
    // Replaces the store's own default, and has to stand before the db-connections block, which
    // may overwrite it.
    o.store.connections = 16;
    if (has("threads")) {
        if (!integer("threads", 1, 4096, &n))
            return bad("--threads needs a number from 1 to 4096.");
        // The cast is sound because the range check has already ruled out negative numbers; the
        // same holds for the blocks below.
        o.api.threads = size_t(n);
    }
    if (has("hash-threads")) {
        if (!integer("hash-threads", 1, 256, &n))
            return bad("--hash-threads needs a number from 1 to 256.");
        o.api.hashThreads = size_t(n);
    }
    if (has("record-cache")) {
        if (!integer("record-cache", 0, 100000000, &n))
            return bad("--record-cache needs a number from 0 to 100000000.");
        o.service.recordCacheEntries = size_t(n);
    }
    if (has("io-threads")) {
        if (!integer("io-threads", 0, 256, &n))
            return bad("--io-threads needs a number from 0 to 256.");
        o.api.ioThreads = size_t(n);
    }
    if (has("max-connections")) {
        if (!integer("max-connections", 1, 1000000, &n))
            return bad("--max-connections needs a number from 1 to 1000000.");
        o.api.maxConnections = size_t(n);
    }
    if (has("max-connections-per-address")) {
        if (!integer("max-connections-per-address", 1, 1000000, &n))
            return bad("--max-connections-per-address needs a number from 1 to 1000000.");
        o.api.maxConnectionsPerAddress = size_t(n);
    }
    if (has("web")) o.api.webDir = values["web"];
    if (has("tls-cert")) o.api.tlsCertFile = values["tls-cert"];
    if (has("tls-key")) o.api.tlsKeyFile = values["tls-key"];
    // The two sides differ when exactly one file is named. An empty value counts as not given, so
    // clearing both options turns TLS off again.
    if (o.api.tlsCertFile.empty() != o.api.tlsKeyFile.empty())
        return bad("--tls-cert and --tls-key go together: give both or neither.");
    if (has("db-connections")) {
        if (!integer("db-connections", 1, 1024, &n))
            return bad("--db-connections needs a number from 1 to 1024.");
        o.store.connections = size_t(n);
    }
    if (has("max-body")) {
        // 64 << 20 is the 67108864 named in the message; change the two together.
        if (!integer("max-body", 256, 64 << 20, &n))
            return bad("--max-body needs a number of bytes from 256 to 67108864.");
        o.api.maxBodyBytes = size_t(n);
    }
    if (has("rate-limit")) {
        if (!integer("rate-limit", 0, 1000000, &n))
            return bad("--rate-limit needs a number from 0 to 1000000.");
        o.api.ratePerSecond = double(n);
    }
    if (has("rate-burst")) {
        if (!integer("rate-burst", 1, 1000000, &n))
            return bad("--rate-burst needs a number from 1 to 1000000.");
        o.api.rateBurst = double(n);
    }
    if (has("max-find-limit")) {
        if (!integer("max-find-limit", 1, 10000, &n))
            return bad("--max-find-limit needs a number from 1 to 10000.");
        o.service.maxFindLimit = int(n);
        // Keeps the default page size within the new maximum: with --max-find-limit 10, a find
        // that names no limit gets at most 10. A larger maximum leaves the default as it was.
        o.service.defaultFindLimit = std::min(o.service.defaultFindLimit, int(n));
    }
    if (has("session-days")) {
        if (!integer("session-days", 1, 3650, &n))
            return bad("--session-days needs a number from 1 to 3650.");
        // Days to milliseconds in 64 bits, which it needs: 365 days are already 31536000000, more
        // than 32 bits hold.
        o.service.sessionLifetimeMs = n * 24 * 3600 * 1000;
    }
    if (has("sqlite-sync")) {
        const std::string& v = values["sqlite-sync"];
        if (v != "full" && v != "normal") return bad("--sqlite-sync must be full or normal.");
        o.store.sqliteFullSync = v == "full";
    }
    if (has("password-hashing")) {
        const std::string& v = values["password-hashing"];
        // Both names are matched exactly, so a misspelling stops the start instead of quietly
        // selecting either mode.
        if (v == "interactive")
            o.service.passwordHashing = PasswordHashing::Interactive;
        else if (v == "test-only-fast")
            o.service.passwordHashing = PasswordHashing::TestOnlyFast;
        else
            return bad("--password-hashing must be interactive or test-only-fast.");
    }
    if (has("request-log") && !boolean("request-log", &o.api.requestLog))
        return bad("--request-log must be on or off.");
    if (has("log-file")) o.logFile = values["log-file"];
    if (has("verifiers")) {
        std::string list = values["verifiers"];
        // Cuts the list at each ':' and skips empty pieces. For "a:b" the first round finds the
        // colon at 1 and stores "a", the second finds none, takes the size 3 as the end and stores
        // "b", and at = 4 ends the loop. A path that itself contains ':' cannot be given this way.
        for (size_t at = 0; at <= list.size();) {
            size_t colon = std::min(list.find(':', at), list.size());
            if (colon > at) o.verify.programs.push_back(list.substr(at, colon - at));
            at = colon + 1;
        }
    }
    if (has("verify-seconds")) {
        long long n = 0;
        if (!integer("verify-seconds", 1, 3600, &n))
            return bad("--verify-seconds needs a number from 1 to 3600.");
        // The setting is kept in milliseconds; the conversion from whole seconds is exact, so 10
        // becomes 10000.
        o.verify.wallTime = std::chrono::seconds(n);
    }
    if (has("verify-memory-mb")) {
        long long n = 0;
        if (!integer("verify-memory-mb", 0, 1 << 20, &n))
            return bad("--verify-memory-mb needs a number from 0 to 1048576.");
        // MiB to bytes: 1024 << 20 is 1073741824. 0 stays 0, which the verifier's settings take as
        // no limit.
        o.verify.memoryBytes = size_t(n) << 20;
    }
    if (has("verify-booted") && !boolean("verify-booted", &o.verify.prebooted))
        return bad("--verify-booted must be on or off.");
    if (has("verify-concurrency")) {
        long long n = 0;
        if (!integer("verify-concurrency", 1, 1024, &n))
            return bad("--verify-concurrency needs a number from 1 to 1024.");
        o.verify.concurrency = int(n);
    }
    return o;
}

} // namespace backend
