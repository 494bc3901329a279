/*
 * Runs the server as a child process and speaks to it as the pages do. startServer learns the port
 * and the key from the child's output through a pipe, and the HTTP calls and GameSocket then use
 * that port. The HTTP calls block and open a connection each. A GameSocket works by handlers on
 * the caller's io_context, so nothing is read or sent until someone runs that context, as receive,
 * waitClosed and the destructor do.
 */
#include "class_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

namespace {

void parseLines(ServerRun& run) {
    std::smatch found;
    static const std::regex teacher("Teacher's screen: http://127\\.0\\.0\\.1:([0-9]+)/teacher#([0-9a-f]+)");
    static const std::regex pupils("Pupils join at \\S+ with the code ([0-9]{6})");
    if (std::regex_search(run.printed, found, teacher)) {
        run.port = static_cast<uint16_t>(std::stoi(found[1]));
        run.key = found[2];
    }
    if (std::regex_search(run.printed, found, pupils)) run.code = found[1];
}

} // namespace

bool waitForOutput(ServerRun& run, const std::string& text, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The search covers all that was printed so far: a text that came earlier returns at once
    // without a read.
    while (run.printed.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{run.output, POLLIN, 0};
        // Both a timeout and an interrupted poll go round again, and the deadline test above
        // decides.
        if (::poll(&wanted, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t got = ::read(run.output, chunk, sizeof chunk);
        if (got <= 0) return false; // the server ended
        run.printed.append(chunk, static_cast<size_t>(got));
    }
    parseLines(run);
    return true;
}

bool startServer(ServerRun& run, const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder, const std::string& stateFolder, std::chrono::milliseconds limit) {
    int pipeEnds[2];
    // With O_CLOEXEC the server keeps just the copy that dup2 makes as its standard output. Once
    // the parent has closed its own writing end, the server's end shows here as end of file.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    pid_t child = ::fork();
    if (child == 0) {
        // A test or bench that dies takes its server with it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(pipeEnds[1], 1);
        // The child leaves by _exit, so the parent's exit handlers and unwritten output are not
        // run a second time. The parent notices through the closed pipe.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    run = ServerRun{};
    run.pid = child;
    run.output = pipeEnds[0];
    // After a failed wait the child may still run; `run` keeps its pid so that stopServer can end
    // it and collect its status.
    return child > 0 && waitForOutput(run, "Teacher's screen: ", limit) && waitForOutput(run, "\n", limit) &&
           run.port != 0;
}

// Clearing the pid makes a second call return -1 instead of signalling a process that is gone.
int stopServer(ServerRun& run, int signal) {
    if (run.pid <= 0) return -1;
    ::kill(run.pid, signal);
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    run.pid = 0;
    if (run.output >= 0) ::close(run.output);
    run.output = -1;
    // A server ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int httpExchange(uint16_t port, const std::string& request, std::string* body) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    beast::error_code error;
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    if (error) return 0;
    // The read below overwrites this error on purpose of the result: an answer sent before the
    // whole request was taken still counts.
    asio::write(stream, asio::buffer(request), error);
    stream.expires_after(std::chrono::seconds(20));
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response, error);
    if (error) return 0;
    if (body) *body = response.body();
    return static_cast<int>(response.result_int());
}

int httpStatus(uint16_t port, const std::string& target, const std::string& host, std::string* body) {
    return httpExchange(port, "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n", body);
}

std::string GameSocket::connect(uint16_t port, const std::string& host, const std::string& origin) {
    beast::error_code error;
    beast::get_lowest_layer(ws_).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), error);
    if (error) return error.message();
    std::string hostName = host.empty() ? "127.0.0.1:" + std::to_string(port) : host;
    std::string originName = origin.empty() ? "http://" + hostName : origin;
    ws_.set_option(websocket::stream_base::decorator(
        [originName](websocket::request_type& request) { request.set(http::field::origin, originName); }));
    websocket::response_type response;
    ws_.handshake(response, hostName, "/game", error);
    // When the server refuses the upgrade, its HTTP status is in the response, so the reason
    // starts with a number such as 403.
    if (error) return std::to_string(response.result_int()) + " " + error.message();
    readNext();
    return "";
}

// Its handlers hold `this`: they run before it goes.
GameSocket::~GameSocket() {
    close();
    // Closing the socket makes pending operations fail, but their handlers still need the context
    // to run. restart() is needed because a context that ran out of work returns from run_one at
    // once.
    while (reading_ || writing_) {
        io_.restart();
        io_.run_one();
    }
}

// Each finished read starts the next, so one read at a time is pending, as the WebSocket stream
// requires. An error ends the chain.
void GameSocket::readNext() {
    reading_ = true;
    ws_.async_read(buffer_, [this](beast::error_code error, size_t) {
        reading_ = false;
        if (error) {
            closed_ = true;
            return;
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        // Without this the next message would be appended to this one.
        buffer_.consume(buffer_.size());
        if (onArrival) {
            static const std::string pictureKey = ",\"picture\":\"";
            // Searched from the front: the header is short, and a quote inside a JSON
            // string is escaped, so the first match is the key itself.
            size_t at = text.find(pictureKey);
            std::string picture;
            if (at != std::string::npos && text.size() >= 2 && text.compare(text.size() - 2, 2, "\"}") == 0) {
                // In {"t":"state","picture":"QUJD"} the key is found at 12 and is 12 long, so 30 -
                // 2 - 12 - 12 leaves the 4 letters QUJD, and the JSON becomes {"t":"state"}. A
                // text with another ending is parsed whole.
                picture = text.substr(at + pictureKey.size(), text.size() - 2 - at - pictureKey.size());
                text.erase(at);
                text += "}";
            }
            onArrival(json::parse(text, nullptr, false), picture);
        } else {
            frames_.push_back(text);
            inbox_.push_back(json::parse(text, nullptr, false));
        }
        readNext();
    });
}

void GameSocket::send(const json& message) { sendText(message.dump()); }

// The stream allows one write at a time, so further texts queue up. The front one stays in the
// deque until it is written, since the buffer only points at it.
void GameSocket::sendText(const std::string& text) {
    if (closed_) return;
    outbox_.push_back(text);
    if (writing_) return;
    writing_ = true;
    auto writeNext = [this](auto& self) -> void {
        // The handler holds a copy of the lambda, because the local one is gone when sendText
        // returns.
        ws_.async_write(asio::buffer(outbox_.front()), [this, self](beast::error_code error, size_t) {
            outbox_.pop_front();
            if (error) closed_ = true;
            if (error || outbox_.empty()) {
                writing_ = false;
                return;
            }
            self(self);
        });
    };
    writeNext(writeNext);
}

// Messages of other types that come before the wanted one are dropped, so calls must follow the
// order of arrival.
std::optional<json> GameSocket::receive(const std::string& type, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (!inbox_.empty()) {
            json message = std::move(inbox_.front());
            inbox_.pop_front();
            if (type.empty() || (message.is_object() && message.value("t", "") == type)) return message;
        }
        // Tested after the inbox, so messages that came before the connection closed are still
        // handed out.
        if (closed_ || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        io_.restart();
        io_.run_one_until(deadline);
    }
}

bool GameSocket::waitClosed(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!closed_ && std::chrono::steady_clock::now() < deadline) {
        io_.restart();
        io_.run_one_until(deadline);
    }
    return closed_;
}

// Drops the TCP connection without a WebSocket closing handshake. Pending handlers still have to
// run afterwards.
void GameSocket::close() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    closed_ = true;
}
