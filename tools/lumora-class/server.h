// The class game's server: the pages over HTTP and the game over a
// WebSocket, on one io_context and one thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quiz_slides.h"

struct ServerOptions {
    uint16_t port = 8080;
    bool picturesOnPhones = true;
};

// The pages' files by the address they are served at, read at start.
struct PageFile {
    std::string type;
    std::string body;
};
using PageFiles = std::map<std::string, PageFile>;
std::string loadPageFiles(const std::string& folder, PageFiles& pages);

// Binds the port on every address; "" or what to do.
std::string openServer(const ServerOptions& options, PageFiles pages, uint16_t& port);
// The hosts the pages are reached at (Host and Origin must name one of them).
void allowHosts(const std::vector<std::string>& addresses, uint16_t port);
void runServer();
