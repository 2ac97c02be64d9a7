/*
 * Carries the backend client's calls over the browser's fetch. The factory reads the address, key
 * and timeout from the settings and hands a transport to the asynchronous client, whose workers
 * then call it. Each exchange blocks its worker until the fetch is over, then turns the outcome
 * into a status and body or an error. The timeout and the interrupt flag are atomic, since other
 * threads may set them during a call.
 */
#include "apps/partyline-web/WebBackend.h"

#include "engine/core/Log.h"
#include "engine/net/AsyncBackendClient.h"
#include "engine/net/ServiceApiTransport.h"
#include "engine/net/WireJson.h"
#include "engine/platform/Settings.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace partyline {
namespace {

using eng::net::Error;
using eng::net::Result;

// Calls run on the client's worker threads, where a synchronous fetch is allowed: the main
// loop never waits for the network.
class FetchTransport : public eng::net::ServiceApiTransport {
public:
    FetchTransport(std::string address, std::string appKey)
        : address_(std::move(address)), appKey_(std::move(appKey)) {}

    void setTimeout(std::chrono::milliseconds t) override { timeoutMs_ = t.count(); }
    void interrupt() override { interrupted_ = true; }

private:
    Result<Exchange> exchange(size_t, const std::string& method, const std::string& path,
                              const std::string& body, const Headers& extra, bool) override {
        if (interrupted_) return Error{0, "cancelled", "The call was cancelled."};
        std::vector<std::string> storage;
        storage.push_back(eng::net::wire::kAppKeyHeader);
        storage.push_back(appKey_);
        if (!body.empty()) {
            storage.push_back("Content-Type");
            storage.push_back("application/json");
        }
        for (const auto& [k, v] : extra) {
            storage.push_back(k);
            storage.push_back(v);
        }
        // Names and values alternate, ended by a null. The pointers are taken only once `storage`
        // is complete: a later push_back could move the strings and leave them dangling.
        std::vector<const char*> headers;
        for (const auto& s : storage)
            headers.push_back(s.c_str());
        headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", method.c_str());
        // Synchronous, so the status and body can be read as soon as the call returns, and
        // `headers` and `body` outlive the request.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS |
                          EMSCRIPTEN_FETCH_REPLACE;
        attr.requestHeaders = headers.data();
        attr.requestData = body.empty() ? nullptr : body.data();
        attr.requestDataSize = body.size();
        // A little past the call's deadline: the deadline is what the caller sees.
        attr.timeoutMSecs = unsigned(std::max<long long>(1, timeoutMs_.load()) + 250);
        const std::string url = address_ + path;
        emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
        if (!f) return Error{0, "unavailable", "The browser refused to start the call."};
        Exchange out;
        out.status = f->status;
        // Copied out, because closing the fetch frees its data.
        if (f->data && f->numBytes > 0) out.body.assign(f->data, size_t(f->numBytes));
        emscripten_fetch_close(f);
        // An interrupt does not stop a fetch under way; its answer is dropped here.
        if (interrupted_) return Error{0, "cancelled", "The call was cancelled."};
        // Status 0 means that no HTTP response came back.
        if (out.status == 0)
            return Error{0, "unavailable",
                         "Could not reach the online service" +
                             (address_.empty() ? std::string() : " at " + address_) + "."};
        // A page served without the service answers its API paths with the static server's
        // 404 page: that is no service, not an error of the call.
        if (out.status == 404 && out.body.find("\"error\"") == std::string::npos)
            return Error{0, "unavailable", "This page was served without the online service."};
        // Other error statuses are returned as ordinary exchanges, for the caller to interpret.
        return out;
    }

    std::string address_;
    std::string appKey_;
    std::atomic<long long> timeoutMs_{10000};
    // Nothing sets it back: after one interrupt every later exchange is cancelled.
    std::atomic<bool> interrupted_{false};
};

} // namespace

std::unique_ptr<eng::net::BackendClient> makeWebBackend(const std::string& dataDir) {
    std::string address = eng::Settings::getString("online.serviceAddress");
    // Paths are appended as they are, so a trailing slash would be doubled. An empty address
    // leaves the bare path, which the browser resolves against the page.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    // A setting of 0 or less counts as one second.
    const auto timeout = std::chrono::milliseconds(
        std::max<int64_t>(1, eng::Settings::getInt("online.timeoutSeconds")) * 1000);
    eng::net::ClientFiles files;
    files.dataDir = dataDir;
    auto transport =
        std::make_unique<FetchTransport>(address, eng::Settings::getString("online.appKey"));
    return std::make_unique<eng::net::AsyncBackendClient>(std::move(transport), files, 2, timeout);
}

} // namespace partyline
