// A class of simulated phones plays a whole game against lumora-class on
// loopback, all on one thread: how long an answer takes to be acknowledged,
// and how long from the teacher's Next until every phone holds the new
// slide; the server's peak memory and CPU time; and, with --drop, a share
// of the pupils dropping and coming back, every answer still counted.
//
//   class_bench [--pupils N] [--turns N] [--drop PERCENT]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "class_client.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// One simulated pupil. The answering loop fills in the choice and its send time, the socket's
// handler records what arrives, and the runUntil conditions read the result. The name, token and
// held slide outlive the socket, so a phone that drops can carry on with the same turn.
struct Phone {
    std::unique_ptr<GameSocket> socket;
    std::string name, token;
    int heldTurn = -1;   // the turn whose slide it holds
    int slide = -1;      // and which slide that is
    bool acknowledged = false;
    int answersMade = 0, rightAnswers = 0;
    int dropTurn = -1;   // the turn it drops on, -1 never
    Clock::time_point sent;
};

std::vector<double> nextLatencies, answerLatencies;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The slide a picture shows: the quiz's slides differ in their pixels.
// Looked up by hash, so that 300 phones do not each compare a picture with every slide.
std::unordered_map<std::string_view, int> slideByPixels;
// Owns the text that the keys of slideByPixels point into, so it must be complete before the map
// is filled and stay unchanged afterwards.
std::vector<std::string> slidePixels;
int slideOf(const std::string& picture) {
    // 15999 is a multiple of three, so these pixels end on a whole base64 group: 15999 / 3 * 4 =
    // 21332 characters, the exact length of the stored keys.
    std::string_view head = std::string_view(picture).substr(0, 21332); // the first 15999 pixels' base64
    auto found = slideByPixels.find(head);
    return found == slideByPixels.end() ? -1 : found->second;
}

// Gives the number after a line's leading key, or -1 if the file or the key is not there. The key
// includes its colon, and atol skips the blanks after it and stops before the unit.
long procField(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or brackets, so counting
    // starts after the last one. The first field read is then number 3, with user time at 14 and
    // system time at 15, both in clock ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::atol(field.c_str());
        if (i == 15) {
            system = std::atol(field.c_str());
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs network handlers on this thread one at a time and tests the condition between them, so a
// condition may read what the handlers write without a lock. A condition that already holds
// succeeds without running anything.
template <typename Done> bool runUntil(boost::asio::io_context& io, Done done, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        // A context that ran out of work stays stopped, and run_one_until would return at once
        // without this.
        io.restart();
        io.run_one_until(deadline);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int pupils = 300, turns = 20, drop = 0;
    // Options come in pairs: an unknown one is skipped with its value, and a last word without a
    // value is ignored. A --turns value that is no number reads as 0 and becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        int value = std::atoi(argv[i + 1]);
        if (option == "--pupils") pupils = value;
        else if (option == "--turns") turns = std::clamp(value, 1, 20);
        else if (option == "--drop") drop = std::clamp(value, 0, 100);
    }
    std::string build = LUMORA_BUILD_DIR;
    // The process number keeps the folders of benchmarks running side by side apart.
    std::string folder = std::filesystem::temp_directory_path() / ("lumora-class-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(build + "/SAMPLE.LUM", folder + "/QUIZ.LUM");
    {
        // Each slide's pixels as the server encodes them (base64 of the indices).
        std::ifstream in(folder + "/QUIZ.LUM", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t slide = 0; slide < 20; ++slide) {
            // Records of 16800 bytes follow a start of 35 bytes, and the pixels begin 768 bytes
            // into each: for slide 1 that is 35 + 16800 + 768 = byte 17603.
            const uint8_t* pixels = bytes.data() + 35 + slide * 16800 + 768;
            std::string out;
            for (size_t i = 0; i + 3 <= 15999; i += 3) {
                // Three pixels make 24 bits, written as four digits of 6 bits, highest first:
                // pixels 1, 2, 3 give the values 0, 16, 8, 3, which is "AQID".
                uint32_t chunk = static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2];
                for (int k = 3; k >= 0; --k) out += digits[chunk >> (6 * k) & 63];
            }
            slidePixels.push_back(out);
        }
        // A second loop, since the views may be taken only once slidePixels has stopped growing.
        for (size_t slide = 0; slide < slidePixels.size(); ++slide) slideByPixels[slidePixels[slide]] = static_cast<int>(slide);
    }
    ServerRun run;
    if (!startServer(run, build + "/lumora-class", {"--no-browser", "--port", "0", "--seconds", "60", "QUIZ.LUM"}, folder,
                     folder + "/state")) {
        std::fprintf(stderr, "class_bench: lumora-class did not start: %s\n", run.printed.c_str());
        return 1;
    }
    boost::asio::io_context io;
    // A fixed seed, so the same options make the same phones drop on the same turns.
    std::mt19937 random(12345);
    GameSocket teacher(io);
    teacher.connect(run.port);
    teacher.send({{"t", "teacher"}, {"key", run.key}});
    std::string phase;
    json lastTeacherState;
    std::string resultsCsv;
    teacher.onArrival = [&](const json& message, const std::string&) {
        if (message.value("t", "") == "state") {
            phase = message.value("phase", "");
            lastTeacherState = message;
        }
        if (message.value("t", "") == "results") resultsCsv = message.value("csv", "");
    };

    // Made at full size at once: the handlers keep references to its elements, which growing the
    // vector would break.
    std::vector<Phone> phones(static_cast<size_t>(pupils));
    int currentTurn = -1;
    Clock::time_point nextSent;
    int joined = 0;
    // The handler belongs to the socket, not the phone, so this must be called again whenever a
    // phone gets a new socket.
    auto listen = [&](Phone& phone) {
        phone.socket->onArrival = [&](const json& message, const std::string& picture) {
            std::string type = message.value("t", "");
            if (type == "joined") {
                phone.token = message.value("token", "");
                ++joined;
            } else if (type == "state" && message.value("phase", "") == "slide") {
                int turn = message.value("turn", -1);
                // A repeated state of the same turn, such as one sent after a reconnection, adds
                // no second latency for that phone.
                if (turn != phone.heldTurn) {
                    phone.heldTurn = turn;
                    phone.slide = slideOf(picture);
                    if (turn == currentTurn) nextLatencies.push_back(ms(Clock::now() - nextSent));
                }
            } else if (type == "answered") {
                phone.acknowledged = true;
                answerLatencies.push_back(ms(Clock::now() - phone.sent));
            }
        };
    };
    for (int i = 0; i < pupils; ++i) {
        Phone& phone = phones[static_cast<size_t>(i)];
        phone.name = "Pupil";
        // Base 26 with the lowest digit first, so no two names are alike: 0 gives Pupila, 26 gives
        // Pupilab and 299 gives Pupilnl.
        for (int n = i; ; n /= 26) { // letters only: Pupilb, Pupilc, ...
            phone.name += static_cast<char>('a' + n % 26);
            if (n < 26) break;
        }
        phone.socket = std::make_unique<GameSocket>(io);
        if (!phone.socket->connect(run.port).empty()) {
            std::fprintf(stderr, "class_bench: pupil %d could not connect\n", i);
            return 1;
        }
        listen(phone);
        phone.socket->send({{"t", "join"}, {"code", run.code}, {"name", phone.name}});
        // The first draw decides whether the phone drops (0 percent never, 100 always), the second
        // on which turn.
        if (random() % 100 < static_cast<unsigned>(drop)) phone.dropTurn = static_cast<int>(random() % static_cast<unsigned>(turns));
    }
    if (!runUntil(io, [&] { return joined == pupils; }, std::chrono::seconds(30))) {
        std::fprintf(stderr, "class_bench: only %d of %d pupils joined\n", joined, pupils);
        return 1;
    }
    // Read after the joining, so that the CPU time covers the game alone.
    double cpuBefore = cpuSeconds(run.pid);
    auto started = Clock::now();
    int dropped = 0, acknowledgedAnswers = 0;
    for (int turn = 0; turn < turns; ++turn) {
        // The turn and the time are set before the message goes out, because the handlers measure
        // arriving slides against them.
        currentTurn = turn;
        nextSent = Clock::now();
        teacher.send({{"t", turn == 0 ? "start" : "next"}});
        auto holding = [&] {
            return std::all_of(phones.begin(), phones.end(), [&](const Phone& p) { return p.heldTurn == turn; });
        };
        if (!runUntil(io, holding, std::chrono::seconds(30))) {
            std::fprintf(stderr, "class_bench: turn %d: not every phone got the slide\n", turn + 1);
            return 1;
        }
        // Some phones drop now and come back by their token before answering.
        for (Phone& phone : phones) {
            if (phone.dropTurn != turn) continue;
            ++dropped;
            // The assignment destroys the old socket, and that is the drop. The phone still knows
            // its slide, so it can answer right after its token, without waiting for the picture
            // again.
            phone.socket = std::make_unique<GameSocket>(io);
            phone.socket->connect(run.port);
            listen(phone);
            phone.socket->send({{"t", "back"}, {"token", phone.token}});
        }
        for (size_t i = 0; i < phones.size(); ++i) {
            Phone& phone = phones[i];
            // Cleared before sending, so that an acknowledgement from the last turn cannot end
            // this one.
            phone.acknowledged = false;
            // Three in four right, the others a neighbour of the right name.
            int choice = (i + static_cast<size_t>(turn)) % 4 == 0 ? (phone.slide + 1) % 20 : phone.slide;
            phone.sent = Clock::now();
            phone.socket->send({{"t", "answer"}, {"turn", turn}, {"choice", choice}});
            ++phone.answersMade;
            // Phone 0 answers wrongly on turns 0, 4, 8 and so on, phone 1 on turns 3, 7, 11. On
            // slide 19 the wrong choice wraps round to 0.
            if (choice == phone.slide) ++phone.rightAnswers;
        }
        auto answered = [&] {
            return phase == "reveal" &&
                   std::all_of(phones.begin(), phones.end(), [](const Phone& p) { return p.acknowledged; });
        };
        if (!runUntil(io, answered, std::chrono::seconds(30))) {
            std::fprintf(stderr, "class_bench: turn %d: not every answer was acknowledged\n", turn + 1);
            return 1;
        }
        acknowledgedAnswers += pupils;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    double cpu = cpuSeconds(run.pid) - cpuBefore;
    teacher.send({{"t", "results"}});
    // If no results come in time the text stays empty, no row is counted, and the answers show up
    // below as lost.
    runUntil(io, [&] { return !resultsCsv.empty(); }, std::chrono::seconds(10));

    // The scores the server keeps against the answers the phones made.
    int wrongScores = 0, recorded = 0;
    std::istringstream rows(resultsCsv);
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) {
        // The name is the first, quoted column and the score follows the first comma. This works
        // because the names are letters only, with no quote or comma inside.
        std::string name = row.substr(1, row.find('"', 1) - 1);
        int score = std::atoi(row.c_str() + row.find(',') + 1);
        for (const Phone& phone : phones)
            if (phone.name == name) {
                if (phone.rightAnswers != score) ++wrongScores;
                // Each pair of quotes is one field, less the one for the name: 42 quotes make 21
                // fields, so 20 answers.
                recorded += static_cast<int>(std::count(row.begin(), row.end(), '"') / 2) - 1;
            }
    }
    // Must come before stopServer, as the status file goes away with the process.
    long peakKb = procField(run.pid, "VmHWM:");
    stopServer(run, SIGTERM);
    std::filesystem::remove_all(folder);

    std::printf("pupils %d, turns %d, dropping and coming back %d (%d%%)\n", pupils, turns, dropped, drop);
    std::printf("answer to acknowledged: p50 %.1f ms, p99 %.1f ms (%zu answers)\n", percentile(answerLatencies, 0.5),
                percentile(answerLatencies, 0.99), answerLatencies.size());
    std::printf("Next to every phone holding the slide: p50 %.1f ms, p99 %.1f ms (%zu slides)\n",
                percentile(nextLatencies, 0.5), percentile(nextLatencies, 0.99), nextLatencies.size());
    std::printf("answers acknowledged %d, in the results %d, lost %d; scores unlike the answers made: %d\n",
                acknowledgedAnswers, recorded, acknowledgedAnswers - recorded, wrongScores);
    std::printf("server: peak memory %.1f MB, CPU %.2f s over %.2f s of game\n", static_cast<double>(peakKb) / 1024.0,
                cpu, seconds);
    // The exit code judges only the counting; slow times do not fail the run.
    bool sound = recorded == acknowledgedAnswers && wrongScores == 0;
    return sound ? 0 : 1;
}
