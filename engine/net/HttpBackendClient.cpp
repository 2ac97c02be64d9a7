#include "engine/net/HttpBackendClient.h"

#include "engine/core/Log.h"
#include "engine/net/ServiceApiTransport.h"
#include "engine/net/WireJson.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <vector>

namespace eng::net {
namespace {

using Clock = std::chrono::steady_clock;

// A service that closes a connection while a call still writes to it must fail that call, not
// end the game: a write to a closed socket raises SIGPIPE, whose default is to end the process.
bool ignoreBrokenPipes() {
    static const bool once = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    return once;
}

class HttpTransport : public ServiceApiTransport {
public:
    HttpTransport(const HttpClientSettings& s, size_t workers)
        : address_(s.serviceAddress), addressValid_(validAddress(s.serviceAddress)),
          maxAnswerBytes_(std::max<size_t>(1024, s.maxAnswerBytes)),
          idleReuseLimit_(s.idleReuseLimit) {
        ignoreBrokenPipes();
        if (!addressValid_) {
            Log::error("The online service address \"" + address_ +
                       "\" is not an http:// or https:// address; online calls will fail.");
            return;
        }
        // A header value ends at a line break: a key holding one would send lines of its own.
        if (std::any_of(s.appKey.begin(), s.appKey.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
            Log::error("The online application key holds a line break or another control "
                       "character; online calls will fail until the setting is corrected.");
            addressValid_ = false;
            unusable_ = "The online application key in the settings holds a control character.";
            return;
        }
        setTimeout(s.timeout);
        for (size_t i = 0; i < workers; ++i) {
            auto c = std::make_unique<httplib::Client>(address_);
            c->set_tcp_nodelay(true);
            c->set_keep_alive(true);
            c->set_default_headers({{wire::kAppKeyHeader, s.appKey}});
            // https: the certificate is checked against the system's store (and the host name
            // against it), or against the pinned certificate of a self-hosted service.
            c->enable_server_certificate_verification(true);
            if (!s.pinnedCertificateFile.empty()) c->set_ca_cert_path(s.pinnedCertificateFile);
            clients_.push_back(std::move(c));
        }
        lastAnswer_.resize(clients_.size());
    }

    void setTimeout(std::chrono::milliseconds t) override { timeoutMs_ = t.count(); }

    void interrupt() override {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        for (auto& c : clients_)
            c->stop();
    }

private:
    static bool validAddress(const std::string& a) {
        return a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
    }

    Result<Exchange> exchange(size_t w, const std::string& m, const std::string& path,
                              const std::string& payload, const Headers& extra,
                              bool repeatable) override {
        if (!addressValid_)
            return Error{0, "unavailable",
                         unusable_.empty()
                             ? "The online service address \"" + address_ + "\" is not usable."
                             : unusable_};
        // Nothing new starts once the client is closing.
        if (interrupted()) return Error{0, "cancelled", "The call was cancelled."};
        const size_t i = w % clients_.size();
        httplib::Client& c = *clients_[i];
        // A little past the call's deadline: the deadline is what the caller sees; these only
        // free the worker of a call already reported as timed out.
        const long long ms = std::max<long long>(1, timeoutMs_.load()) + 250;
        const time_t sec = time_t(ms / 1000), usec = time_t((ms % 1000) * 1000);
        c.set_connection_timeout(sec, usec);
        c.set_read_timeout(sec, usec);
        c.set_write_timeout(sec, usec);
        httplib::Request req;
        req.method = m;
        req.path = path;
        req.headers = httplib::Headers(extra.begin(), extra.end());
        if (req.method == "PUT" || req.method == "POST") {
            req.body = payload;
            req.set_header("Content-Type", "application/json");
        }
        // The answer is read into memory up to a bound: a broken or hostile service cannot
        // make the game grow without end.
        std::string answer;
        bool tooLarge = false;
        req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
            if (answer.size() + n > maxAnswerBytes_) {
                tooLarge = true;
                return false;
            }
            answer.append(data, n);
            return true;
        };
        // The service closes a connection that stays idle for a while, without a word; a
        // request sent as it does so is lost. A connection close to that age is not reused.
        if (c.is_socket_open() && Clock::now() - lastAnswer_[i] > idleReuseLimit_) c.stop();
        httplib::Response res;
        httplib::Error error = httplib::Error::Success;
        const bool reused = c.is_socket_open();
        const auto sentAt = Clock::now();
        bool sent = c.send(req, res, error);
        // Should the service have closed a reused connection all the same (its clock runs
        // ahead, a proxy closes sooner), nothing of the answer came: a call that only reads is
        // sent once more on a new connection. One that writes is not: the service may have
        // acted on it, and a second save would be a second record.
        if (!sent && repeatable && reused && answer.empty() && res.status == -1 &&
            (error == httplib::Error::Read || error == httplib::Error::Write) &&
            Clock::now() - sentAt < std::chrono::milliseconds(timeoutMs_.load()) &&
            !interrupted()) {
            c.stop();
            res = httplib::Response();
            error = httplib::Error::Success;
            sent = c.send(req, res, error);
        }
        if (sent) lastAnswer_[i] = Clock::now();
        if (tooLarge)
            return Error{0, "bad_answer",
                         "The online service sent an answer larger than " +
                             std::to_string(maxAnswerBytes_) + " bytes."};
        if (!sent) return transportError(error);
        return Exchange{res.status, std::move(answer)};
    }

    bool interrupted() {
        std::lock_guard lock(mutex_);
        return interrupted_;
    }

    Error transportError(httplib::Error e) {
        {
            std::lock_guard lock(mutex_);
            if (interrupted_) return Error{0, "cancelled", "The call was cancelled."};
        }
        switch (e) {
        case httplib::Error::Connection:
            return Error{0, "unavailable",
                         "Could not connect to the online service at " + address_ + "."};
        case httplib::Error::ConnectionTimeout:
            return Error{0, "timeout", "The online service at " + address_ + " did not answer."};
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLServerVerification:
            return Error{0, "unavailable",
                         "The secure connection to the online service at " + address_ +
                             " failed: its certificate could not be verified (" +
                             httplib::to_string(e) + ")."};
        default:
            return Error{0, "network",
                         "The connection to the online service failed (" + httplib::to_string(e) +
                             ")."};
        }
    }

    std::string address_;
    bool addressValid_;
    std::string unusable_;
    size_t maxAnswerBytes_;
    std::chrono::milliseconds idleReuseLimit_;
    std::atomic<long long> timeoutMs_{10000};
    std::mutex mutex_;
    bool interrupted_ = false;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
    // When each connection's last answer came; touched only by the worker that owns it.
    std::vector<Clock::time_point> lastAnswer_;
};

} // namespace

HttpBackendClient::HttpBackendClient(const HttpClientSettings& settings)
    : AsyncBackendClient(std::make_unique<HttpTransport>(settings, settings.connections),
                         settings.files, settings.connections, settings.timeout) {}

} // namespace eng::net
