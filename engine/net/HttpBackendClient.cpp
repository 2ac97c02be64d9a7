#include "engine/net/HttpBackendClient.h"

#include "engine/core/Log.h"
#include "engine/net/ServiceApiTransport.h"
#include "engine/net/WireJson.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace eng::net {
namespace {

class HttpTransport : public ServiceApiTransport {
public:
    HttpTransport(const HttpClientSettings& s, size_t workers)
        : address_(s.serviceAddress), addressValid_(validAddress(s.serviceAddress)) {
        if (!addressValid_) {
            Log::error("The online service address \"" + address_ +
                       "\" is not an http:// or https:// address; online calls will fail.");
            return;
        }
        setTimeout(s.timeout);
        for (size_t i = 0; i < workers; ++i) {
            auto c = std::make_unique<httplib::Client>(address_);
            c->set_tcp_nodelay(true);
            c->set_keep_alive(true);
            c->set_default_headers({{wire::kAppKeyHeader, s.appKey}});
            clients_.push_back(std::move(c));
        }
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
                              const std::string& payload, const Headers& extra) override {
        if (!addressValid_)
            return Error{0, "unavailable",
                         "The online service address \"" + address_ + "\" is not usable."};
        httplib::Client& c = *clients_[w % clients_.size()];
        // A little past the call's deadline: the deadline is what the caller sees; these only
        // free the worker of a call already reported as timed out.
        const long long ms = std::max<long long>(1, timeoutMs_.load()) + 250;
        const time_t sec = time_t(ms / 1000), usec = time_t((ms % 1000) * 1000);
        c.set_connection_timeout(sec, usec);
        c.set_read_timeout(sec, usec);
        c.set_write_timeout(sec, usec);
        httplib::Headers headers(extra.begin(), extra.end());
        httplib::Result res{nullptr, httplib::Error::Unknown};
        if (m == "GET")
            res = c.Get(path.c_str(), headers);
        else if (m == "DELETE")
            res = c.Delete(path.c_str(), headers);
        else if (m == "PUT")
            res = c.Put(path.c_str(), headers, payload, "application/json");
        else
            res = c.Post(path.c_str(), headers, payload, "application/json");
        if (!res) return transportError(res.error());
        return Exchange{res->status, std::move(res->body)};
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
        default:
            return Error{0, "network",
                         "The connection to the online service failed (" + httplib::to_string(e) +
                             ")."};
        }
    }

    std::string address_;
    bool addressValid_;
    std::atomic<long long> timeoutMs_{10000};
    std::mutex mutex_;
    bool interrupted_ = false;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

} // namespace

HttpBackendClient::HttpBackendClient(const HttpClientSettings& settings)
    : AsyncBackendClient(std::make_unique<HttpTransport>(settings, settings.connections),
                         settings.files, settings.connections, settings.timeout) {}

} // namespace eng::net
