// A client of the class game for its tests and its bench: the server run as
// a program, and pages' connections to it, all on one io_context so that a
// single thread can play hundreds of phones.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "beast_net.h"

struct ServerRun {
    pid_t pid = 0;
    int output = -1;       // the server's standard output, read as it comes
    std::string printed;   // what it printed so far
    uint16_t port = 0;
    std::string code;      // from "Pupils join at URL with the code CODE"
    std::string key;       // from "Teacher's screen: URL"
};

// Starts PROGRAM ARGUMENTS... with XDG_STATE_HOME=stateFolder in `folder`, and
// waits (at most `limit`) for its "Teacher's screen" line; false when it ends first.
bool startServer(ServerRun& run, const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder, const std::string& stateFolder,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));
// Reads what the server printed until `text` appears or `limit` passes.
bool waitForOutput(ServerRun& run, const std::string& text, std::chrono::milliseconds limit);
// Ends it with `signal` and waits; its exit status (or 128 + signal).
int stopServer(ServerRun& run, int signal);

// Sends `request` as it is (a whole request, or bytes that are not one) and
// reads the answer: its status, 0 when the server closed the connection
// without one or none came within 20 s (and its body into `body`, when given).
int httpExchange(uint16_t port, const std::string& request, std::string* body = nullptr);
// GET `target` with the Host header given, as httpExchange answers it.
int httpStatus(uint16_t port, const std::string& target, const std::string& host, std::string* body = nullptr);

class GameSocket {
public:
    explicit GameSocket(boost::asio::io_context& io) : io_(io), ws_(io) {}
    ~GameSocket();
    GameSocket(const GameSocket&) = delete;
    GameSocket& operator=(const GameSocket&) = delete;
    // Opens the game's WebSocket on 127.0.0.1; "" or why it failed.
    std::string connect(uint16_t port, const std::string& host = "", const std::string& origin = "");
    void send(const nlohmann::json& message);
    void sendText(const std::string& text);
    // The next message of `type` (any when empty), running the io_context
    // until it comes, the connection closes or `limit` passes.
    std::optional<nlohmann::json> receive(const std::string& type = "",
                                          std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool waitClosed(std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool closed() const { return closed_; }
    void close();
    // Every text frame this connection received, in order.
    const std::vector<std::string>& frames() const { return frames_; }
    // When set, each message goes here as it arrives instead of being kept.
    // A message's picture (it comes last) is left out of the JSON and handed
    // over as its text, which spares a bench parsing it on every phone.
    std::function<void(const nlohmann::json&, const std::string& picture)> onArrival;

private:
    void readNext();
    boost::asio::io_context& io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<nlohmann::json> inbox_;
    std::vector<std::string> frames_;
    std::deque<std::string> outbox_;
    bool reading_ = false;
    bool writing_ = false;
    bool closed_ = false;
};
