/*
 * Answers browsers with pages held in memory and carries the game's messages over WebSockets, all
 * through one io_context. acceptNext() gives each connection an HttpSession, which checks the
 * Host, then serves a page, takes an uploaded quiz or hands its socket to a WsSession. That
 * session passes messages to onMessage() and reports the end through onLeft(). Pages come from
 * loadPageFiles() and go to openServer(), which finds the port that allowHosts() needs;
 * runServer() then does the work. The shared state has no locks, as the handlers are meant to run
 * on one thread.
 */
#include "server.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "beast_net.h"
#include "class_game.h"
#include "class_play.h"
#include "shared/shown_text.h"

namespace {

constexpr size_t HeaderBytesMax = 8 * 1024;
constexpr size_t MessageBytesMax = 1024;
// One byte over a quiz's size is still read in, so a slightly long file reaches the quiz check;
// anything larger is refused by the parser.
constexpr size_t QuizUploadMax = SlideFileBytes + 1;
constexpr auto RequestTimeLimit = std::chrono::seconds(10);
// A connection may send this many messages at once, then this many a second.
constexpr double MessageBurst = 30;
constexpr double MessagesPerSecond = 8;
constexpr auto AcceptPause = std::chrono::milliseconds(100);

// Defined before the acceptor and the timer, which are built on it: statics go in reverse order,
// so those two are destroyed first.
asio::io_context io{1};
std::unique_ptr<tcp::acceptor> acceptor;
asio::steady_timer acceptPause{io};
PageFiles pageFiles;
std::set<std::string> allowedHosts;

// Every page answer carries the policy: its own scripts and styles only.
const char* const ContentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

bool isLoopback(const tcp::endpoint& remote) { return remote.address().is_loopback(); }

std::string hostOf(const http::request<http::string_body>& request) {
    return std::string(request[http::field::host]);
}

// One game connection. It must be held by a shared_ptr, as each pending operation keeps the
// session alive through shared_from_this(); when the last one ends, the session goes. One read and
// one write at most are under way at a time.
class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(tcp::socket&& socket, tcp::endpoint remote) : ws_(std::move(socket)), remote_(remote) {}
    // A handshake that fails never reaches read(), so the leaving is reported from here; gone()
    // sees to it that onLeft() is called once.
    ~WsSession() { gone(); }
    WsSession(const WsSession&) = delete;
    WsSession& operator=(const WsSession&) = delete;

    void accept(http::request<http::string_body> request) {
        ws_.read_message_max(MessageBytesMax);
        ws_.auto_fragment(false); // a slide goes out in one frame, not in pieces of 4 KiB
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::server, "lumora-class"); }));
        // HttpSession has already read the upgrade request off the socket, so the handshake is
        // given it instead of reading one.
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (!error) self->read();
        });
    }

    // The front of the queue is the message being written. Only a send that finds the queue empty
    // starts a write; later ones wait for write() to reach them, since a stream takes one write at
    // a time.
    void send(std::shared_ptr<const std::string> message) {
        if (closing_) return;
        queue_.push_back(std::move(message));
        if (queue_.size() == 1) write();
    }

    void close(websocket::close_code code) {
        if (closing_) return;
        closing_ = true;
        queue_.clear();
        ws_.async_close(code, [self = shared_from_this()](beast::error_code) {});
    }

    Peer peer;

private:
    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) {
                self->gone();
                return;
            }
            // The teacher, holding the key on this computer, is not held to the pupils' rate.
            if (!self->peer.teacher && !self->withinRate()) {
                // No further read is started on this path, so no read error would report the
                // leaving: gone() has to be called here.
                self->close(websocket::close_code::policy_error);
                self->gone();
                return;
            }
            std::string text = beast::buffers_to_string(self->buffer_.data());
            // Without this the next message would be appended to the one just copied out.
            self->buffer_.consume(self->buffer_.size());
            // A binary message is dropped, though it has counted against the rate. Whether the
            // sender is on this computer goes along for the game to judge.
            if (self->ws_.got_text()) onMessage(self->peer, text, isLoopback(self->remote_));
            self->read();
        });
    }

    void write() {
        ws_.text(true);
        ws_.async_write(asio::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return;
            // The queue may have been emptied by close() while the write ran, so there may be no
            // front to take off.
            if (!self->queue_.empty()) self->queue_.pop_front();
            if (!self->queue_.empty()) self->write();
        });
    }

    // Takes one message from an allowance that refills with time and never exceeds MessageBurst.
    // From a full 30, thirty messages at the same instant leave 0 and the next is refused; half a
    // second after reaching 0, four more would pass.
    bool withinRate() {
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - refilled_).count();
        refilled_ = now;
        allowance_ = std::min(MessageBurst, allowance_ + seconds * MessagesPerSecond);
        if (allowance_ < 1) return false;
        allowance_ -= 1;
        return true;
    }

    void gone() {
        if (!left_) onLeft(peer);
        left_ = true;
    }

    websocket::stream<beast::tcp_stream> ws_;
    tcp::endpoint remote_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    double allowance_ = MessageBurst;
    std::chrono::steady_clock::time_point refilled_ = std::chrono::steady_clock::now();
    bool closing_ = false;
    bool left_ = false;
};

// One browser connection, answering one request at a time: read() leads to handle(), then reply(),
// which reads again if the connection is kept. Like WsSession it lives by the pointers its pending
// operations hold, so returning without starting one ends it.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    explicit HttpSession(tcp::socket&& socket) : stream_(std::move(socket)) {
        beast::error_code ignored;
        // Kept now because the WsSession needs it after the socket has moved. If the peer has
        // already gone, this stays the unspecified address, which isLoopback() does not accept.
        remote_ = stream_.socket().remote_endpoint(ignored);
    }

    void read() {
        // A parser serves a single message, so each request gets a fresh one. buffer_ is kept, as
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(HeaderBytesMax);
        parser_->body_limit(QuizUploadMax);
        // Set anew for each request, so it also bounds how long a kept connection may sit idle.
        stream_.expires_after(RequestTimeLimit);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, size_t) {
            if (error == http::error::header_limit) {
                // Here and for an oversized body the rest of the request is still unread, so the
                // connection cannot be kept for another.
                self->reply(http::status::request_header_fields_too_large, "text/plain", "too large\n", false);
                return;
            }
            if (error == http::error::body_limit) {
                self->reply(http::status::payload_too_large, "text/plain",
                            "that file is too large for a quiz; choose a quiz made with lumora-slides make\n", false);
                return;
            }
            if (error) return; // timed out, or the peer went
            self->handle(self->parser_->release());
        });
    }

private:
    void handle(http::request<http::string_body> request) {
        // Comes before everything else, so pages, uploads and upgrades alike need a listed Host,
        // matched whole with its port.
        if (!allowedHosts.count(hostOf(request))) {
            // A page of another name reaching us (DNS rebinding) gets nothing.
            reply(http::status::misdirected_request, "text/plain", "this address does not name the class game\n", false);
            return;
        }
        std::string target(request.target());
        // "/game?x=1" gives "/game"; without a question mark, find() gives npos and the whole
        // target is kept.
        std::string path = target.substr(0, target.find('?'));
        if (websocket::is_upgrade(request)) {
            std::string origin(request[http::field::origin]);
            // Browsers let any page open a WebSocket to any host but name that page in Origin. It
            // must match the Host, which has just been found in the list.
            if (path != "/game" || origin != "http://" + hostOf(request)) {
                reply(http::status::forbidden, "text/plain", "only the game's own pages may connect\n", false);
                return;
            }
            // The WebSocket stream keeps its own timeouts; the request's deadline would otherwise
            // cut the game off.
            stream_.expires_never();
            auto session = std::make_shared<WsSession>(stream_.release_socket(), remote_);
            // The session owns its peer and so these two functions: a shared pointer in them would
            // form a cycle and keep the session alive for good. Once it has gone, a call does
            // nothing.
            session->peer.send = [weak = std::weak_ptr<WsSession>(session)](std::shared_ptr<const std::string> message) {
                if (auto live = weak.lock()) live->send(std::move(message));
            };
            session->peer.close = [weak = std::weak_ptr<WsSession>(session)]() {
                if (auto live = weak.lock()) live->close(websocket::close_code::policy_error);
            };
            session->accept(std::move(request));
            return;
        }
        if (request.method() == http::verb::post && path == "/quiz") {
            std::string key(request["X-Lumora-Key"]);
            std::string why = quizChosen(key, isLoopback(remote_), request.body());
            if (why.empty()) reply(http::status::ok, "application/json", "{}", request.keep_alive());
            else reply(http::status::forbidden, "text/plain", why + "\n", false);
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            reply(http::status::method_not_allowed, "text/plain", "not allowed\n", false);
            return;
        }
        // The path is only a key into the pages read at start; no request opens a file.
        auto found = pageFiles.find(path);
        if (found == pageFiles.end()) {
            reply(http::status::not_found, "text/plain", "no such page\n", request.keep_alive());
            return;
        }
        reply(http::status::ok, found->second.type, found->second.body, request.keep_alive());
    }

    void reply(http::status status, const std::string& type, const std::string& body, bool keepAlive) {
        // Shared with the completion handler, because async_write works from the response itself
        // until the last byte is out.
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "lumora-class");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("Content-Security-Policy", ContentPolicy);
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        response->body() = body;
        response->keep_alive(keepAlive);
        // Sets the length header from the body, so it must come after the body is filled in.
        response->prepare_payload();
        http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code error, size_t) {
            if (error) return;
            if (response->keep_alive()) self->read();
            else {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            }
        });
    }

    beast::tcp_stream stream_;
    tcp::endpoint remote_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

void acceptNext() {
    acceptor->async_accept(io, [](beast::error_code error, tcp::socket socket) {
        if (!error) {
            std::make_shared<HttpSession>(std::move(socket))->read();
        } else if (error != asio::error::operation_aborted) {
            // Out of files or memory, the connection stays queued and accepting
            // again at once fails again: wait for one to close instead of spinning.
            acceptPause.expires_after(AcceptPause);
            // The timer's handler goes on with accepting, and the return keeps the call below from
            // starting a second chain of accepts beside it.
            acceptPause.async_wait([](beast::error_code) { acceptNext(); });
            return;
        }
        acceptNext();
    });
}

// A class of phones, each with its game connection and its browser's page
// connections, outgrows the usual soft limit of 1024 open files.
void raiseFileLimit() {
    rlimit files{};
    // The soft limit may be raised up to the hard one without privileges. A failure is not
    // reported, and the server runs with the limit it has.
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
}

// Also the list of what is served: loadPageFiles() skips a file with another extension, and asking
// for it gives "no such page". Replies carry nosniff, so browsers go by these types.
const std::map<std::string, std::string> TypesByExtension = {
    {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},   {".svg", "image/svg+xml"},
    {".png", "image/png"},                 {".map", "application/json"},
};

// The pages' limits and the slide's size are the game's: filled in as the
// pages are read, so that no page restates them.
void fillRules(std::string& page) {
    const std::pair<std::string, std::string> rules[] = {
        {"{{name-letters}}", std::to_string(NameLettersMax)},
        {"{{code-digits}}", std::to_string(CodeDigits)},
        {"{{slide-width}}", std::to_string(SlideImageWidth)},
        {"{{slide-height}}", std::to_string(SlideImageHeight)},
    };
    // The search goes on behind the text put in: a value of three characters placed at 10
    // continues at 13, so inserted text is not searched again.
    for (const auto& [mark, value] : rules)
        for (size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + value.size()))
            page.replace(at, mark.size(), value);
}

} // namespace

std::string loadPageFiles(const std::string& folder, PageFiles& pages) {
    std::error_code error;
    // A folder that cannot be opened gives an empty loop and sets `error`, which is looked at
    // after it. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        auto type = TypesByExtension.find(entry.path().extension().string());
        if (type == TypesByExtension.end()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (entry.path().extension() == ".html") fillRules(body);
        pages["/" + name] = {type->second, body};
    }
    if (error || !pages.count("/pupil.html") || !pages.count("/teacher.html"))
        return "the pages are missing from " + quotedPath(folder) + "; install lumora again, or build it with scripts/build.sh";
    // Copies under the short addresses, made last so that they have the rules filled in; the check
    // above makes sure both pages are there to copy.
    pages["/"] = pages["/pupil.html"];
    pages["/teacher"] = pages["/teacher.html"];
    return "";
}

// Each step runs only if those before it succeeded, so `error` holds the first failure. `port` is
// set only on success.
std::string openServer(const ServerOptions& options, PageFiles pages, uint16_t& port) {
    pageFiles = std::move(pages);
    raiseFileLimit();
    setPicturesOnPhones(options.picturesOnPhones);
    beast::error_code error;
    acceptor = std::make_unique<tcp::acceptor>(io);
    tcp::endpoint endpoint(asio::ip::address_v4::any(), options.port);
    acceptor->open(endpoint.protocol(), error);
    // Has to be set before bind(); it lets a restarted server take its port again while old
    // connections are still winding down.
    if (!error) acceptor->set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (error == asio::error::address_in_use)
        return "port " + std::to_string(options.port) + " is taken by another program; choose another with --port N";
    if (!error) acceptor->listen(asio::socket_base::max_listen_connections, error);
    if (error) return "cannot open port " + std::to_string(options.port) + ": " + error.message() + "; choose another with --port N";
    // Asked of the socket, since with port 0 the system picks a free one.
    port = acceptor->local_endpoint().port();
    // Only queues the first accept; no handler runs until the context does, which leaves time to
    // call allowHosts().
    acceptNext();
    return "";
}

// Entries take the form a Host header has, as "localhost:8080". They add to the set, so a second
// call keeps the earlier ones.
void allowHosts(const std::vector<std::string>& addresses, uint16_t port) {
    std::string suffix = ":" + std::to_string(port);
    for (const char* own : {"127.0.0.1", "localhost"}) allowedHosts.insert(own + suffix);
    for (const std::string& address : addresses) allowedHosts.insert(address + suffix);
}

asio::io_context& serverContext() { return io; }

// Blocks the caller, since there is an accept or its pause timer waiting at all times.
void runServer() { io.run(); }
