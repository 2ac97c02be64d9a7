// The only file that includes Asio and Beast: they are heavy to compile, and nothing else needs
// them.
#include "backend/http/ApiServer.h"

#include "backend/ServiceErrors.h"
#include "backend/ServiceLog.h"
#include "backend/http/ApiRoutes.h"
#include "backend/http/StaticSite.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

namespace {

// A connection's handlers all run on its event loop's one thread, so its stream takes the
// loop's own executor: no strand (which would only order what one thread runs in order anyway)
// and no type-erased executor, both of which cost an allocation or an indirection per step.
using LoopExecutor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, LoopExecutor>;
using PlainStream = beast::basic_stream<tcp, LoopExecutor>;
using TlsStream = beast::ssl_stream<PlainStream>;

/// What a closing connection may still read and drop after its last answer, so that the
/// client's unread request bytes do not make the kernel reset the connection before the
/// client has read that answer.
constexpr size_t kDrainBytes = 256 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};

const char* const kTooManyFromHere =
    R"({"error":{"code":"too_many_connections","message":"Too many connections from your address are open; close some and try again."}})";
const char* const kTooManyInAll =
    R"({"error":{"code":"too_many_connections","message":"The service has too many open connections; try again later."}})";

std::shared_ptr<ssl::context> loadTls(const std::string& cert, const std::string& key,
                                      std::string* error) {
    try {
        auto ctx = std::make_shared<ssl::context>(ssl::context::tls_server);
        ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                         ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        error_code ec;
        ctx->use_certificate_chain_file(cert, ec);
        if (ec) {
            if (error) *error = "cannot read the TLS certificate " + cert + ": " + ec.message();
            return nullptr;
        }
        ctx->use_private_key_file(key, ssl::context::pem, ec);
        if (ec) {
            if (error) *error = "cannot read the TLS key " + key + ": " + ec.message();
            return nullptr;
        }
        if (SSL_CTX_check_private_key(ctx->native_handle()) != 1) {
            if (error)
                *error = "the TLS key " + key + " does not belong to the certificate " + cert;
            return nullptr;
        }
        return ctx;
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot set up TLS: ") + e.what();
        return nullptr;
    }
}

std::string_view sv(beast::string_view v) {
    return {v.data(), v.size()};
}

bool sameLetters(std::string_view a, std::string_view b) {
    return beast::iequals(beast::string_view(a.data(), a.size()),
                          beast::string_view(b.data(), b.size()));
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

class ApiServer::Front {
public:
    Front(Service& service, ApiServerSettings settings)
        : settings_(std::move(settings)),
          routes_(service, settings_.appKey, settings_.ratePerSecond, settings_.rateBurst,
                  [this](eng::LogLevel l, std::string_view t) { log(l, t); }),
          loops_(makeLoops(settings_)), acceptor_(asio::make_strand(*loops_.front())) {}

    ~Front() { stop(); }

    bool start(std::string* error);
    void stop();
    bool running() const { return running_; }
    int port() const { return port_; }
    bool tls() const { return tlsOn_; }
    bool reloadTls(std::string* error);

    // What the connections use.
    const ApiServerSettings& settings() const { return settings_; }
    const ApiRoutes& routes() const { return routes_; }
    /// Where a request runs: sign-ups and log-ins (a password hash each, ~100 ms of CPU and
    /// 64 MiB) on threads of their own, so a crowd logging in does not hold up the board.
    asio::thread_pool& poolFor(const ApiRequest& r) {
        return ApiRoutes::hashesAPassword(r) ? *hashPool_ : *pool_;
    }
    bool stopping() const { return stopping_; }
    void log(eng::LogLevel level, std::string_view text) const {
        if (settings_.log)
            settings_.log(level, text);
        else
            ServiceLog::write(level, text);
    }

    class Connection;
    template <class Stream> class Session;
    void forget(Connection* c, const std::string& address);

private:
    static std::vector<std::unique_ptr<asio::io_context>> makeLoops(const ApiServerSettings& s) {
        size_t n = s.ioThreads;
        if (n == 0) {
            // A loop answers a few tens of thousands of requests a second on one core; two cap
            // a busy server well below what the cores can do (1024 connections: 50 000 a
            // second on 15 cores, 160 000 with eight). Half the cores leaves the rest to the
            // request threads, the password hashes, the database and the kernel's network work.
            const size_t cores = std::max(1u, std::thread::hardware_concurrency());
            n = cores == 1 ? 1 : std::clamp<size_t>((cores + 1) / 2, 2, 8);
        }
        std::vector<std::unique_ptr<asio::io_context>> loops;
        for (size_t i = 0; i < n; ++i)
            loops.push_back(std::make_unique<asio::io_context>(1));
        return loops;
    }
    void accept();
    void admit(Socket socket);

    ApiServerSettings settings_;
    ApiRoutes routes_;
    // Open connections: per client address, and all of them (to close the idle ones at stop).
    // Declared before the event loop: connections its queue still holds when it is destroyed
    // unregister themselves here.
    std::mutex connMutex_;
    std::condition_variable connGone_;
    std::unordered_map<std::string, size_t> perAddress_;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> open_;
    std::mutex tlsMutex_;
    std::shared_ptr<ssl::context> tlsContext_;
    // The pool runs the routes; created at start, joined at stop.
    std::optional<asio::thread_pool> pool_;
    std::optional<asio::thread_pool> hashPool_;
    // One event loop per thread, each connection on one of them: a connection's handlers never
    // move between threads, which on a busy machine costs a wake-up of another thread (tens of
    // microseconds) per step. Many connections still spread over the loops.
    std::vector<std::unique_ptr<asio::io_context>> loops_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    size_t nextLoop_ = 0; // touched by the acceptor's handler only
    tcp::acceptor acceptor_;
    std::vector<std::thread> ioThreads_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    bool stopped_ = false;
    int port_ = 0;
    bool tlsOn_ = false;
};

/// One client connection: reads a request's head under the head deadline, checks its framing,
/// reads its body under the body deadline and limit, hands the request to the pool, writes the
/// answer, and only then reads the next request, so pipelined requests are answered in order.
/// Whenever a request cannot be read to its end the answer closes the connection: what follows
/// in it is never taken for a request.
class ApiServer::Front::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Front& front, std::string address) : front_(front), address_(std::move(address)) {}
    virtual ~Connection() { front_.forget(this, address_); }

    virtual void begin() = 0;
    /// Closes the connection unless a request of it is being answered (that one still is).
    virtual void closeIfIdle() = 0;

protected:
    Front& front_;
    std::string address_;
};

namespace {

template <class Stream> PlainStream& tcpOf(Stream& s) {
    return beast::get_lowest_layer(s);
}

} // namespace

template <class Stream> class ApiServer::Front::Session final : public Connection {
public:
    /// `keep`: what the stream needs alive as long as it lives (the TLS context it started
    /// with, which a reload replaces for new connections only).
    template <class... Args>
    Session(Front& front, std::string address, std::shared_ptr<void> keep, Args&&... args)
        : Connection(front, std::move(address)), keep_(std::move(keep)),
          stream_(std::forward<Args>(args)...),
          buffer_(front.settings().maxHeaderBytes + 64 * 1024) {}

    void begin() override {
        asio::dispatch(stream_.get_executor(), [self = self()] { self->handshake(); });
    }

    void closeIfIdle() override {
        asio::post(stream_.get_executor(), [self = self()] {
            if (!self->busy_) tcpOf(self->stream_).socket().close();
        });
    }

private:
    std::shared_ptr<Session> self() {
        return std::static_pointer_cast<Session>(shared_from_this());
    }

    void handshake() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            tcpOf(stream_).expires_after(front_.settings().headTimeout);
            stream_.async_handshake(ssl::stream_base::server, [self = self()](error_code ec) {
                if (ec) return self->closeNow();
                self->readHead();
            });
        } else {
            readHead();
        }
    }

    void readHead() {
        if (front_.stopping()) return closeGracefully();
        parser_.emplace();
        parser_->header_limit(std::uint32_t(front_.settings().maxHeaderBytes));
        parser_->body_limit(std::uint64_t(front_.settings().maxBodyBytes));
        started_ = Clock::now();
        tcpOf(stream_).expires_after(front_.settings().headTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = self()](error_code ec, size_t) { self->onHead(ec); });
    }

    void onHead(error_code ec) {
        started_ = Clock::now();
        if (ec) return refuseUnread(ec);
        auto& req = parser_->get();
        method_ = sv(req.method_string());
        target_ = sv(req.target());
        // RFC 9112: the parser has refused invalid lengths, two different lengths, and a length
        // beside chunked; what it lets through that a strict server must not is checked here.
        std::string why;
        const size_t codings = req.count(http::field::transfer_encoding);
        if (codings > 1 ||
            (codings == 1 &&
             !sameLetters(trimmed(sv(req[http::field::transfer_encoding])), "chunked")))
            why = "The only transfer coding taken is a single \"chunked\".";
        else if (req.version() != 11 && req.version() != 10)
            why = "Only HTTP/1.1 and HTTP/1.0 are spoken here.";
        else if (req.version() == 11 && req.count(http::field::host) != 1)
            why = "An HTTP/1.1 request needs exactly one Host header.";
        else if (target_.empty() || target_.front() != '/')
            why = "The request target must be a path.";
        if (!why.empty()) return answerAndClose(errors::badRequest(why));

        if (parser_->is_done()) return dispatch();
        if (req.version() == 11 &&
            sameLetters(trimmed(sv(req[http::field::expect])), "100-continue")) {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            tcpOf(stream_).expires_after(front_.settings().writeTimeout);
            asio::async_write(stream_, asio::buffer(kContinue, sizeof kContinue - 1),
                              [self = self()](error_code ec, size_t) {
                                  if (ec) return self->closeNow();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody() {
        tcpOf(stream_).expires_after(front_.settings().bodyTimeout);
        http::async_read(stream_, buffer_, *parser_, [self = self()](error_code ec, size_t) {
            if (ec) return self->refuseUnread(ec);
            self->dispatch();
        });
    }

    /// A request that could not be read to its end: answered if there is something to say,
    /// and the connection closed, since where the next request would start is unknown.
    void refuseUnread(error_code ec) {
        if (ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
            ec == beast::error::timeout || ec == asio::error::connection_reset ||
            ec == asio::error::eof || ec == http::error::partial_message)
            return closeNow();
        if (ec == http::error::body_limit)
            return answerAndClose(errors::make(413, "payload_too_large",
                                               "The request body is larger than " +
                                                   std::to_string(front_.settings().maxBodyBytes) +
                                                   " bytes."));
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return answerAndClose(
                errors::make(431, "header_too_large",
                             "The request head is larger than " +
                                 std::to_string(front_.settings().maxHeaderBytes) + " bytes."));
        if (ec.category() == http::make_error_code(http::error::bad_target).category())
            return answerAndClose(
                errors::badRequest("The request is not valid HTTP/1.1 (" + ec.message() + ")."));
        closeNow(); // a failed read or TLS record: nothing can be sent
    }

    void answerAndClose(const eng::net::Error& e) {
        keepAlive_ = false;
        head_ = false;
        write(ApiRoutes::errorAnswer(e));
    }

    void dispatch() {
        auto& req = parser_->get();
        auto request = std::make_shared<ApiRequest>();
        request->method = sv(req.method_string());
        request->target = sv(req.target());
        request->remoteAddress = address_;
        request->arrived = started_;
        request->headers.reserve(size_t(std::distance(req.begin(), req.end())));
        for (const auto& f : req)
            request->headers.emplace_back(sv(f.name_string()), sv(f.value()));
        request->body = std::move(req.body());
        keepAlive_ = req.keep_alive();
        // HEAD is GET without the body.
        head_ = request->method == "HEAD";
        if (head_) request->method = "GET";
        busy_ = true;
        // What can be answered without waiting (most board reads) is answered here: waking a
        // pool thread costs more than the answer.
        bool checked = false;
        if (auto answer = front_.routes().answerWithoutWaiting(*request, checked))
            return write(std::move(*answer));
        // The connection waits for the answer without a deadline of its own: the pool is
        // bounded, and the routes answer in bounded time.
        tcpOf(stream_).expires_never();
        // The answer's write starts on the pool thread that made it: while a request is out
        // nothing else touches the stream (closeIfIdle leaves a busy connection alone), and one
        // hand-over fewer is a wake-up fewer per request. The write completes on the event loop.
        asio::post(front_.poolFor(*request), [self = self(), request, checked] {
            self->write(self->front_.routes().handle(*request, checked));
        });
    }

    void write(ApiAnswer answer) {
        if (front_.stopping()) keepAlive_ = false;
        // A refused key or a refused rate still read the whole body, so the connection stays
        // at a request boundary; an answer after which the client should go away says so.
        response_.emplace();
        auto& res = *response_;
        res.version(11);
        res.result(unsigned(answer.status));
        res.set(http::field::content_type, "application/json");
        for (auto& [k, v] : answer.headers)
            res.set(k, v);
        res.body() = std::move(answer.body);
        res.keep_alive(keepAlive_);
        res.prepare_payload();
        bodyBytes_ = res.body().size();
        if (head_) res.body().clear(); // the length stays the GET's
        status_ = answer.status;
        tcpOf(stream_).expires_after(front_.settings().writeTimeout);
        http::async_write(stream_, res, [self = self()](error_code ec, size_t) {
            self->busy_ = false;
            self->logRequest();
            self->response_.reset();
            if (ec) return self->closeNow();
            if (!self->keepAlive_) return self->closeGracefully();
            self->readHead();
        });
    }

    void logRequest() {
        if (!front_.settings().requestLog) return;
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
        // Path only: secrets travel in headers and bodies, never in the path.
        const std::string path = ApiRoutes::pathForLog(target_.empty() ? "-" : target_);
        std::string line;
        line.reserve(address_.size() + method_.size() + path.size() + 40);
        line.append(address_)
            .append(1, ' ')
            .append(method_.empty() ? "-" : method_)
            .append(1, ' ')
            .append(path)
            .append(1, ' ')
            .append(std::to_string(status_))
            .append(1, ' ')
            .append(std::to_string(bodyBytes_))
            .append("B ")
            .append(std::to_string(us))
            .append("us");
        front_.log(eng::LogLevel::Info, line);
        method_.clear();
        target_.clear();
    }

    /// Ends the connection after an answer: the client's unread bytes are read and dropped for
    /// a moment first (see kDrainBytes).
    void closeGracefully() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            tcpOf(stream_).expires_after(kDrainTime);
            stream_.async_shutdown([self = self()](error_code) { self->closeNow(); });
        } else {
            error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            tcpOf(stream_).expires_after(kDrainTime);
            drain();
        }
    }

    void drain() {
        stream_.async_read_some(asio::buffer(scratch_), [self = self()](error_code ec, size_t n) {
            self->drained_ += n;
            if (ec || self->drained_ > kDrainBytes) return self->closeNow();
            self->drain();
        });
    }

    void closeNow() {
        error_code ignored;
        tcpOf(stream_).socket().close(ignored);
    }

    std::shared_ptr<void> keep_;
    Stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    Clock::time_point started_;
    bool keepAlive_ = true;
    bool head_ = false;
    std::atomic<bool> busy_{false};
    int status_ = 0;
    size_t bodyBytes_ = 0;
    size_t drained_ = 0;
    std::string method_;
    std::string target_;
    char scratch_[4096];
};

bool ApiServer::Front::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!settings_.webDir.empty()) {
        std::string why;
        auto site = StaticSite::load(settings_.webDir, &why);
        if (!site) return fail(why);
        routes_.serveSite(std::make_shared<const StaticSite>(std::move(*site)));
    }
    if (!settings_.tlsCertFile.empty() || !settings_.tlsKeyFile.empty()) {
        if (settings_.tlsCertFile.empty() || settings_.tlsKeyFile.empty())
            return fail("TLS needs both a certificate and a key file");
        std::string why;
        tlsContext_ = loadTls(settings_.tlsCertFile, settings_.tlsKeyFile, &why);
        if (!tlsContext_) return fail(why);
        tlsOn_ = true;
    }

    error_code ec;
    tcp::resolver resolver(*loops_.front());
    auto found = resolver.resolve(settings_.host, std::to_string(settings_.port),
                                  tcp::resolver::numeric_service | tcp::resolver::passive, ec);
    if (ec || found.empty())
        return fail("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
                    " (" + (ec ? ec.message() : std::string("no such address")) + ")");
    const tcp::endpoint at = found.begin()->endpoint();
    acceptor_.open(at.protocol(), ec);
    // SO_REUSEADDR lets a restart right after a crash bind while the dead process's
    // connections linger; unlike SO_REUSEPORT it does not let a second server share a port that
    // one already listens on.
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(at, ec);
    // A burst of new connections (a crowd of phones, every client reconnecting after a restart)
    // must not overflow the queue of connections not yet accepted.
    if (!ec) acceptor_.listen(1024, ec);
    if (ec) {
        std::string why = ec == asio::error::address_in_use
                              ? "another process is already listening on " + settings_.host + ":" +
                                    std::to_string(settings_.port)
                              : "cannot listen on " + settings_.host + ":" +
                                    std::to_string(settings_.port) + " (" + ec.message() + ")";
        acceptor_.close(ec);
        return fail(why);
    }
    port_ = acceptor_.local_endpoint(ec).port();

    pool_.emplace(std::max<size_t>(1, settings_.threads));
    hashPool_.emplace(std::max<size_t>(1, settings_.hashThreads));
    for (auto& loop : loops_)
        work_.push_back(asio::make_work_guard(*loop));
    accept();
    for (auto& loop : loops_)
        ioThreads_.emplace_back([l = loop.get()] { l->run(); });
    running_ = true;
    return true;
}

void ApiServer::Front::accept() {
    auto& loop = *loops_[nextLoop_++ % loops_.size()];
    acceptor_.async_accept(loop.get_executor(), [this](error_code ec, Socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (!ec) admit(std::move(socket));
        // Out of descriptors: wait a moment rather than spin on the failing accept.
        if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        accept();
    });
}

void ApiServer::Front::admit(Socket socket) {
    error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec || stopping_) return;
    std::string address = peer.address().to_string(ec);
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);

    std::shared_ptr<ssl::context> tlsContext;
    if (tlsOn_) {
        std::lock_guard lock(tlsMutex_);
        tlsContext = tlsContext_;
    }
    std::unique_lock lock(connMutex_);
    size_t& fromHere = perAddress_[address];
    if (fromHere >= settings_.maxConnectionsPerAddress ||
        open_.size() >= settings_.maxConnections) {
        const bool mine = fromHere >= settings_.maxConnectionsPerAddress;
        if (fromHere == 0) perAddress_.erase(address);
        // Told in plain HTTP (a TLS connection is just closed): a client that opens this many
        // connections is better told why they are closed. One small write into an empty
        // socket buffer, which does not wait.
        if (!tlsOn_) {
            const std::string body = mine ? kTooManyFromHere : kTooManyInAll;
            const std::string answer =
                std::string(mine ? "HTTP/1.1 429 Too Many Requests"
                                 : "HTTP/1.1 503 Service Unavailable") +
                "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body;
            socket.non_blocking(true, ec);
            socket.send(asio::buffer(answer), 0, ec);
        }
        socket.close(ec);
        return;
    }
    std::shared_ptr<Connection> c;
    if (tlsContext) {
        // The connection keeps the context it started with alive across a reload.
        ssl::context& context = *tlsContext;
        c = std::make_shared<Session<TlsStream>>(*this, address, std::move(tlsContext),
                                                 std::move(socket), context);
    } else {
        c = std::make_shared<Session<PlainStream>>(*this, address, nullptr, std::move(socket));
    }
    ++fromHere;
    open_.emplace(c.get(), c);
    lock.unlock();
    c->begin();
}

void ApiServer::Front::forget(Connection* c, const std::string& address) {
    std::lock_guard lock(connMutex_);
    open_.erase(c);
    if (auto it = perAddress_.find(address); it != perAddress_.end() && --it->second == 0)
        perAddress_.erase(it);
    connGone_.notify_all();
}

bool ApiServer::Front::reloadTls(std::string* error) {
    if (!tlsOn_) {
        if (error) *error = "the server does not speak TLS";
        return false;
    }
    auto fresh = loadTls(settings_.tlsCertFile, settings_.tlsKeyFile, error);
    if (!fresh) return false;
    std::lock_guard lock(tlsMutex_);
    tlsContext_ = std::move(fresh);
    return true;
}

void ApiServer::Front::stop() {
    if (stopped_ || !running_) return;
    stopped_ = true;
    stopping_ = true;
    asio::post(acceptor_.get_executor(), [this] {
        error_code ignored;
        acceptor_.close(ignored);
    });
    // Taken out under the lock but told outside it: the last reference to a connection may
    // be the one taken here, and its destructor takes the lock.
    std::vector<std::shared_ptr<Connection>> open;
    {
        std::lock_guard lock(connMutex_);
        for (auto& [raw, weak] : open_)
            if (auto c = weak.lock()) open.push_back(std::move(c));
    }
    for (auto& c : open)
        c->closeIfIdle();
    open.clear();
    {
        // Requests being answered finish; a stuck one does not hold the stop for ever.
        std::unique_lock lock(connMutex_);
        connGone_.wait_for(lock, std::chrono::seconds(5), [this] { return open_.empty(); });
    }
    work_.clear();
    for (auto& loop : loops_)
        loop->stop();
    for (auto& t : ioThreads_)
        t.join();
    ioThreads_.clear();
    pool_->join();
    hashPool_->join();
    running_ = false;
}

ApiServer::ApiServer(Service& service, ApiServerSettings settings)
    : front_(std::make_unique<Front>(service, std::move(settings))) {}

ApiServer::~ApiServer() {
    stop();
}

bool ApiServer::start(std::string* error) {
    return front_->start(error);
}

void ApiServer::stop() {
    front_->stop();
}

bool ApiServer::running() const {
    return front_->running();
}

int ApiServer::port() const {
    return front_->port();
}

bool ApiServer::tls() const {
    return front_->tls();
}

bool ApiServer::reloadTls(std::string* error) {
    return front_->reloadTls(error);
}

} // namespace backend
