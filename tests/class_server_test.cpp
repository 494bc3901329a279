// lumora-class as pupils and a teacher meet it: the server run as a program
// on a free port of 127.0.0.1, its pages played by the tests' own WebSocket
// client. The quiz's slides are told apart by their first pixel, as a pupil
// tells them apart by the picture.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "class_client.h"
#include "support/replay.h"
#include "support/slide_fixture.h"

using nlohmann::json;

namespace {

// A name's place in this list is its slide's number and the choice a pupil sends for it: playTurn
// expects BoardNames[slide] as the right name, and expectedRows turns choices back into names the
// same way. The order and the count of 20 must therefore stay in step with the slides.
const std::vector<std::string> BoardNames = {
    "Alpaca", "Badger", "Camel",  "Dingo", "Eagle",  "Ferret", "Gecko", "Heron",  "Ibis",   "Jackal",
    "Koala",  "Lemur",  "Marten", "Newt",  "Ocelot", "Panda",  "Quail", "Raven", "Salmon", "Tapir"};

// Decodes base64 six bits at a time and stops at the first character outside the alphabet, so the
// padding ends it. "AQI=" carries the values 0, 16 and 8, which give the bytes 1 and 2.
std::vector<uint8_t> pictureBytes(const std::string& encoded) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : encoded) {
        size_t value = digits.find(c);
        if (value == std::string::npos) break;
        bits = bits << 6 | static_cast<uint32_t>(value);
        // count is the number of bits not yet given out. After two characters it is 12, so a byte
        // is taken from the top and 4 bits stay for the next one; older bits left in the word fall
        // away in the cast to a byte.
        if ((count += 6) >= 8) out.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
    }
    return out;
}

// The slide a state shows, recognised from its picture's first pixel.
int slideShown(const json& state) {
    // A state without a picture makes at() throw, so this is only for states that show a slide.
    // Two pixels are compared, the first two of the top row, and -1 means that no slide of the
    // fixture has them.
    std::vector<uint8_t> bytes = pictureBytes(state.at("picture").get<std::string>());
    for (int slide = 0; slide < 20; ++slide)
        if (fixturePixel(slide, 0, 0) == bytes.at(0) && fixturePixel(slide, 1, 0) == bytes.at(1)) return slide;
    return -1;
}

// The sanitizer tree builds the server with the tests.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizers = true;
#elif defined(__has_feature)
// GCC defines the macro tested above, while Clang is asked through __has_feature, which must stay
// behind its own defined() check for compilers that lack it.
constexpr bool underSanitizers = __has_feature(address_sanitizer);
#else
constexpr bool underSanitizers = false;
#endif

// The server's CPU time so far, in seconds.
double cpuSeconds(pid_t pid) {
    // The second field of the stat line is the program's name in parentheses, which may itself
    // hold spaces or parentheses. Reading therefore starts after the last ")" and its space, at
    // the third field.
    std::string stat = textOf("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    // Eleven fields, 3 to 13, are passed over, which leaves the stream at user time and then
    // system time, fields 14 and 15.
    for (int field = 3; field < 14; ++field) fields >> skipped; // from the state to cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    // Both times are in clock ticks. At 100 ticks a second, 30 of user and 20 of system time make
    // 0.5 seconds.
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Gives each test a quiz folder with a state folder inside it, and the steps to start a server and
// join it. SetUp starts nothing, because the tests differ in their arguments: a test calls start
// first, since connect, teacher and pupil take the port, key and code from run.
class ClassServer : public ::testing::Test {
protected:
    void SetUp() override {
        SlideFixture fixture;
        fixture.names = BoardNames;
        folder = quizDirectory("class", fixture);
        // The state folder stays the same for the whole test, so a second start with --resume
        // finds the game that the first one kept there.
        state = folder + "/state";
    }
    // This runs after a failed assertion too, so a test that ends early does not leave its server
    // running. With no process in run there is nothing to stop.
    void TearDown() override {
        if (run.pid) stopServer(run, SIGTERM);
    }

    void start(std::vector<std::string> arguments = {}) {
        // Port 0 lets the system choose a free port, and run.port tells the test which. These
        // arguments go in front, so that a test's own come after them.
        arguments.insert(arguments.begin(), {"--no-browser", "--port", "0"});
        // The quiz is named for every start but a resumed one, because the server refuses --resume
        // together with a quiz.
        if (std::find(arguments.begin(), arguments.end(), "--resume") == arguments.end()) arguments.push_back("QUIZ.LUM");
        ASSERT_TRUE(startServer(run, buildPath("lumora-class"), arguments, folder, state)) << run.printed;
    }

    std::unique_ptr<GameSocket> connect() {
        auto socket = std::make_unique<GameSocket>(io);
        // An empty text means the connection was made; otherwise it says why not. The failure is
        // only noted here, and the socket is returned either way.
        std::string why = socket->connect(run.port);
        EXPECT_EQ(why, "");
        return socket;
    }

    std::unique_ptr<GameSocket> teacher() {
        auto socket = connect();
        socket->send({{"t", "teacher"}, {"key", run.key}});
        // Waiting for the first state shows that the server has taken the key before the test goes
        // on. That state is used up here, so a later read finds the ones after it.
        EXPECT_TRUE(socket->receive("state").has_value());
        return socket;
    }

    // A pupil in the game, its token kept for coming back.
    std::unique_ptr<GameSocket> pupil(const std::string& name, std::string* token = nullptr) {
        auto socket = connect();
        socket->send({{"t", "join"}, {"code", run.code}, {"name", name}});
        // Both replies to a join are read, first "joined" with the token and then the state of the
        // lobby, so the next thing a test reads from this socket belongs to what it does
        // afterwards.
        auto joined = socket->receive("joined");
        EXPECT_TRUE(joined.has_value()) << name;
        if (joined && token) *token = joined->value("token", "");
        EXPECT_TRUE(socket->receive("state").has_value());
        return socket;
    }

    std::string refusalOf(GameSocket& socket, const json& message) {
        socket.send(message);
        auto refused = socket.receive("refused");
        // When no refusal comes, "(none)" makes the comparison in the test fail with a readable
        // text, where using the empty optional would not.
        return refused ? refused->value("why", "") : "(none)";
    }

    // The sockets work on this context and must not outlive it. The tests keep theirs in local
    // variables, which are gone before the fixture is destroyed.
    boost::asio::io_context io;
    std::string folder, state;
    ServerRun run;
};

TEST_F(ClassServer, PrintsHowToJoinAndWhereTheTeachersScreenIs) {
    start();
    EXPECT_NE(run.printed.find("Pupils join at http://"), std::string::npos) << run.printed;
    EXPECT_EQ(run.code.size(), 6u);
    // The key has 32 characters of four bits each. OnlyTheTeachersKeyLeadsTheGame relies on this
    // length when it tries the first half alone.
    EXPECT_EQ(run.key.size(), 32u) << "128 bits of key";
    EXPECT_EQ(httpStatus(run.port, "/", "127.0.0.1:" + std::to_string(run.port)), 200);
    EXPECT_EQ(httpStatus(run.port, "/teacher", "localhost:" + std::to_string(run.port)), 200);
}

TEST_F(ClassServer, EveryFailureToStartSaysWhatToDo) {
    start();
    // The running server holds both its port and its state folder. Cases that name its port expect
    // the message about the port, and those that keep port 0 with a good quiz or --resume get as
    // far as the folder. A server that cannot start ends with status 1, and a command line it does
    // not accept with status 2.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--port", std::to_string(run.port), "QUIZ.LUM"}, 1,
         "lumora-class: port " + std::to_string(run.port) + " is taken by another program; choose another with --port N\n"},
        {{"--port", std::to_string(run.port), "--resume"}, 1,
         "lumora-class: port " + std::to_string(run.port) + " is taken by another program; choose another with --port N\n"},
        {{"QUIZ.LUM"}, 1,
         "lumora-class: another lumora-class is playing a game kept in \"" + state +
             "/lumora\"; end that one first, or give this one another folder with XDG_STATE_HOME\n"},
        {{"--resume"}, 1,
         "lumora-class: another lumora-class is playing a game kept in \"" + state +
             "/lumora\"; end that one first, or give this one another folder with XDG_STATE_HOME\n"},
        {{"MISSING.LUM"}, 1,
         "lumora-class: ERROR - SLIDE File not found: \"MISSING.LUM\"; name a quiz made with lumora-slides make\n"},
        {{"SMALL.FNT"}, 1,
         "lumora-class: \"SMALL.FNT\": ERROR  - Not a Lumora Slide File; quizzes are made with lumora-slides make\n"},
        {{"--seconds", "2", "QUIZ.LUM"}, 2, "lumora-class: --seconds \"2\": expected a number from 5 to 300\n"},
        {{"--order", "alphabet", "QUIZ.LUM"}, 2, "lumora-class: --order \"alphabet\": expected random or game\n"},
        {{"--resume", "QUIZ.LUM"}, 2, "lumora-class: --resume carries on the last game; name no quiz with it\n"},
    };
    // Each is started on the running game's state folder, whose journal it
    // must leave alone: a server started twice by mistake fails on the port.
    const std::string journal = state + "/lumora/class-game.jsonl", quizCopy = state + "/lumora/class-game.lum";
    // Both files are read once before the cases, and every case is compared with this first copy,
    // so a change shows at the case that made it.
    const std::string journalBefore = textOf(journal), quizBefore = textOf(quizCopy);
    // If the journal were empty here, finding it unchanged after each case would prove nothing.
    ASSERT_NE(journalBefore, "");
    // setenv may invalidate the text that getenv points to, so the value is copied first.
    // Afterwards the pointer only tells whether the variable was set at all, since one set to an
    // empty text must be put back and not removed.
    const char* userState = std::getenv("XDG_STATE_HOME");
    const std::string kept = userState ? userState : "";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--no-browser", "--port", "0"}; // a later --port wins
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        RunResult result = runProgram(buildPath("lumora-class"), arguments, folder, 20);
        EXPECT_EQ(result.status, c.status) << c.arguments.front();
        // Only the first line is compared, with its line break. If there is no line break, find
        // gives npos, adding 1 wraps to 0, and the empty text fails the comparison.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), c.message);
        EXPECT_EQ(textOf(journal), journalBefore) << c.arguments.front();
        EXPECT_EQ(textOf(quizCopy), quizBefore) << c.arguments.front();
    }
    // The environment belongs to the whole test process, so later tests would inherit the changed
    // folder if it were not put back.
    if (userState) ::setenv("XDG_STATE_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
}

TEST_F(ClassServer, ServesOnlyThePagesOwnFilesUnderItsOwnNames) {
    start();
    std::string host = "127.0.0.1:" + std::to_string(run.port);
    // The 404 cases ask for the quiz that lies in the server's folder, by its plain name, through
    // "..", and with the dots percent-encoded. The 421 cases ask for a page that exists, so only
    // the Host can be the reason: a foreign name, the wrong port, or none.
    struct Case {
        std::string target, host;
        int status;
    } cases[] = {
        {"/pupil.js", host, 200},
        {"/../QUIZ.LUM", host, 404},
        {"/QUIZ.LUM", host, 404},
        {"/%2e%2e/QUIZ.LUM", host, 404},
        {"/", "attacker.example:" + std::to_string(run.port), 421}, // DNS rebinding
        {"/", "127.0.0.1:1", 421},
        {"/", "", 421},
    };
    for (const Case& c : cases) EXPECT_EQ(httpStatus(run.port, c.target, c.host), c.status) << c.target << " " << c.host;
}

TEST_F(ClassServer, RefusesARequestTooLargeOrOfAnotherKind) {
    start();
    // Every HTTP case carries the right Host, so that each refusal comes from what the case is
    // about and not from the check of the host.
    const std::string host = "Host: 127.0.0.1:" + std::to_string(run.port) + "\r\n";
    // The 413 case announces 10000000 bytes and sends none, so the server has to judge by the
    // announced length. The key of 32 zeros has the right length but the wrong value, and gets the
    // same answer as no key. Bytes that are not HTTP expect status 0 and no text.
    struct Case {
        std::string request;
        int status;
        std::string says;
    } cases[] = {
        {"GET / HTTP/1.1\r\n" + host + "X-Long: " + std::string(9000, 'a') + "\r\n\r\n", 431, "too large\n"},
        {"POST /quiz HTTP/1.1\r\n" + host + "Content-Length: 10000000\r\n\r\n", 413,
         "that file is too large for a quiz; choose a quiz made with lumora-slides make\n"},
        {"POST /quiz HTTP/1.1\r\n" + host + "Content-Length: 4\r\n\r\nquiz", 403,
         "only the teacher's screen can choose the quiz\n"},
        {"POST /quiz HTTP/1.1\r\n" + host + "X-Lumora-Key: " + std::string(32, '0') + "\r\nContent-Length: 4\r\n\r\nquiz",
         403, "only the teacher's screen can choose the quiz\n"},
        {"PUT / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", 405, "not allowed\n"},
        {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 0, ""}, // TLS, where HTTP was meant
    };
    for (const Case& c : cases) {
        std::string says;
        int status = httpExchange(run.port, c.request, &says);
        EXPECT_EQ(status, c.status) << c.request.substr(0, 40);
        EXPECT_EQ(says, c.says) << c.request.substr(0, 40);
    }
    // After all these requests an ordinary one must still be served, which shows that none of them
    // stopped the server.
    EXPECT_EQ(httpStatus(run.port, "/", "127.0.0.1:" + std::to_string(run.port)), 200);
}

// With its open files used up by connections that send nothing, the server
// waits for them to time out, sleeping, and then serves the others.
TEST_F(ClassServer, OutOfFilesItWaitsForOneToCloseWithoutSpinning) {
    if (underSanitizers)
        GTEST_SKIP() << "the sanitizers check memory through a pipe of their own, which a server out of files cannot open";
    // prlimit sets the limit of 64 open files and then becomes the server by exec, so run.pid is
    // the server's own process and its CPU time can be read. The fixture's start always runs the
    // server directly, so the arguments are written out here.
    ASSERT_TRUE(startServer(run, "/usr/bin/prlimit",
                            {"--nofile=64", buildPath("lumora-class"), "--no-browser", "--port", "0", "QUIZ.LUM"}, folder,
                            state))
        << run.printed;
    std::vector<std::unique_ptr<tcp::socket>> idle;
    // The 100 connections are more than the 64 files allowed. The system completes a connection to
    // a listening port before the program accepts it, so connect succeeds here for those that the
    // server cannot take yet.
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<tcp::socket>(io));
        idle.back()->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), run.port));
    }
    auto started = std::chrono::steady_clock::now();
    double cpuBefore = cpuSeconds(run.pid);
    char byte = 0;
    beast::error_code closed;
    // This read blocks until the server gives up on the silent connection. End of file shows that
    // it closed the connection without sending anything.
    idle.front()->read_some(asio::buffer(&byte, 1), closed); // the server's time limit for a request
    EXPECT_EQ(closed, asio::error::eof);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A server that kept retrying would use about one second of CPU for each second waited. Less
    // than a quarter is allowed: after 8 seconds of waiting, under 2.
    EXPECT_LT(cpuSeconds(run.pid) - cpuBefore, waited / 4) << "over " << waited << " s";
    // Closing this side of all 100 connections lets the server free their files, so the request
    // that follows can be accepted.
    idle.clear();
    EXPECT_EQ(httpStatus(run.port, "/", "127.0.0.1:" + std::to_string(run.port)), 200);
}

// The pages' limits are the game's, filled in as it serves them.
TEST_F(ClassServer, ThePagesCarryTheGamesLimitsAndTheSlidesSize) {
    start();
    std::string host = "127.0.0.1:" + std::to_string(run.port), pupil, teacher;
    ASSERT_EQ(httpStatus(run.port, "/", host, &pupil), 200);
    ASSERT_EQ(httpStatus(run.port, "/teacher", host, &teacher), 200);
    // Each text is matched as a whole run of attributes, so changing their order in the page fails
    // here as well as a wrong number. The 6 is the length of the code checked at start-up, and the
    // 16 is the limit that the refusal of a long name states.
    for (const char* wanted : {"id=\"code\" name=\"code\" inputmode=\"numeric\" autocomplete=\"off\" maxlength=\"6\"",
                               "id=\"name\" name=\"name\" autocomplete=\"given-name\" maxlength=\"16\"",
                               "width=\"160\" height=\"100\""})
        EXPECT_NE(pupil.find(wanted), std::string::npos) << wanted;
    EXPECT_NE(teacher.find("width=\"160\" height=\"100\""), std::string::npos);
    EXPECT_EQ((pupil + teacher).find("{{"), std::string::npos) << "a rule left unfilled";
}

TEST_F(ClassServer, RefusesAWebSocketFromAnotherOriginOrHost) {
    start();
    std::string port = std::to_string(run.port);
    // The first three cases have the right host, so only the origin can be refused. In the last
    // one origin and host agree with each other, so comparing the two is not enough: the host must
    // also be one of the server's own.
    struct Case {
        std::string host, origin;
    } cases[] = {
        {"127.0.0.1:" + port, "http://attacker.example"},
        {"127.0.0.1:" + port, "http://localhost:" + port}, // another name of this machine is another page
        {"127.0.0.1:" + port, "null"},
        {"attacker.example:" + port, "http://attacker.example:" + port},
    };
    for (const Case& c : cases) {
        GameSocket socket(io);
        // connect returns an empty text on success, so any text at all means that the WebSocket
        // was refused.
        EXPECT_NE(socket.connect(run.port, c.host, c.origin), "") << c.host << " from " << c.origin;
    }
}

TEST_F(ClassServer, RefusesAWrongCodeANameTakenAndBadNames) {
    start();
    auto anna = pupil("Anna");
    auto zoe = pupil("Zo\xc3\xab"); // Zoë: a letter of the code page beyond ASCII
    auto other = connect();
    // A game could by chance have the code 123456, and then another one is sent, so the code is
    // wrong in every run.
    std::string wrong = run.code == "123456" ? "654321" : "123456";
    EXPECT_EQ(refusalOf(*other, {{"t", "join"}, {"code", wrong}, {"name", "Ben"}}),
              "no game has that code; look at the teacher's screen");
    // The code is right in all of these, so the name alone decides. The long name runs from A to
    // q, 17 letters and so one over the limit, and the names in capitals show that upper and lower
    // case count as the same name.
    struct Case {
        std::string name, why;
    } cases[] = {
        {"ANNA", "that name is taken; add a letter"},
        {"", "type your name"},
        {"Abcdefghijklmnopq", "a name has at most 16 letters"},
        {"Ben3", "a name has only letters"},
        {"Ben\tBen", "a name has only letters"},
        {"<b>Ben</b>", "a name has only letters"},
        {"ZO\xc3\x8b", "that name is taken; add a letter"},       // ZOË, Zoë's capitals
        {"Zo\xc3\xab\xf0\x9f\x90\xb6", "a name has only letters"}, // an emoji, which the game cannot show
        {"Ben\xc2\xbf", "a name has only letters"},                // ¿, a sign of the code page
    };
    // All nine bad names go through this one connection. It must stay open throughout, unlike one
    // that sends three wrong codes.
    auto named = connect();
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(*named, {{"t", "join"}, {"code", run.code}, {"name", c.name}}), c.why) << c.name;
    // A pupil comes back by the token it was given, never by its name.
    EXPECT_EQ(refusalOf(*named, {{"t", "back"}, {"token", "Anna"}}), "you are no longer in this game; join again");
}

TEST_F(ClassServer, GuessingTheCodeClosesTheConnection) {
    start();
    auto guesser = connect();
    // The three joins are sent without reading the refusals, since only the closing counts here.
    // The name is a good one, which leaves the code as the reason.
    for (int i = 0; i < 3; ++i) guesser->send({{"t", "join"}, {"code", "00000" + std::to_string(i)}, {"name", "Eve"}});
    EXPECT_TRUE(guesser->waitClosed());
}

TEST_F(ClassServer, OnlyTheTeachersKeyLeadsTheGame) {
    start();
    auto anna = pupil("Anna");
    const std::string refused = "only the teacher's screen can lead the game";
    std::string almost = run.key;
    // Only the last character differs from the true key. A 0 becomes 1 and anything else becomes
    // 0, so the result is never the key itself.
    almost.back() = almost.back() == '0' ? '1' : '0';
    EXPECT_EQ(refusalOf(*anna, {{"t", "start"}}), refused);
    EXPECT_EQ(refusalOf(*anna, {{"t", "results"}}), refused);
    EXPECT_EQ(refusalOf(*anna, {{"t", "remove"}, {"id", 1}}), refused);
    EXPECT_EQ(refusalOf(*anna, {{"t", "teacher"}, {"key", almost}}), refused);
    // The first half of the true key must be refused too, so a comparison may not stop at the end
    // of the shorter text.
    EXPECT_EQ(refusalOf(*anna, {{"t", "teacher"}, {"key", run.key.substr(0, 16)}}), refused);
    EXPECT_EQ(refusalOf(*anna, {{"t", "start"}}), refused) << "a wrong key gives no rights";
}

TEST_F(ClassServer, ClosesAConnectionSendingTooLongOrTooManyMessages) {
    start();
    auto talker = connect();
    // 1025 characters are one more than the 1024 of 1 KiB, the smallest message over the limit.
    talker->sendText(std::string(1025, 'x'));
    EXPECT_TRUE(talker->waitClosed()) << "a message over 1 KiB";

    auto flooder = connect();
    // Each message is short and well formed, and the last connection of this test sends the same
    // one and gets an answer. Only their number can close this one.
    for (int i = 0; i < 60; ++i) flooder->send({{"t", "back"}, {"token", "x"}});
    EXPECT_TRUE(flooder->waitClosed()) << "60 messages at once";

    // 1000 bytes are fine: the connection still answers after them.
    auto calm = connect();
    calm->sendText(std::string(1000, ' '));
    EXPECT_EQ(refusalOf(*calm, {{"t", "back"}, {"token", "x"}}), "you are no longer in this game; join again");
}

TEST_F(ClassServer, RefusesMorePupilsThanAllowed) {
    start({"--max-pupils", "2"});
    auto anna = pupil("Anna");
    auto ben = pupil("Ben");
    auto cara = connect();
    // Cara's code and name are both good, so the limit of two pupils is the only reason left to
    // refuse her.
    EXPECT_EQ(refusalOf(*cara, {{"t", "join"}, {"code", run.code}, {"name", "Cara"}}), "the game is full");
}

// The next state in `phase`, skipping counts and earlier states.
std::optional<json> statePhase(GameSocket& socket, const std::string& phase) {
    // The states passed over are gone for good, so a test must ask for phases in the order in
    // which they come. If receive brings nothing, the empty optional is returned, and the callers
    // assert on it.
    for (;;) {
        auto state = socket.receive("state");
        if (!state || state->value("phase", "") == phase) return state;
    }
}

// What each pupil answers on a slide: the right one, a wrong one, or nothing.
enum class Habit { Right, Wrong, RightOnEvenTurns };

// Returns the tile to press, or -1 for no answer. The wrong tile is the next one on the whole
// board, with slide 19 going round to 0. Turns count from 0, so RightOnEvenTurns answers the
// first, third and fifth turn, ten in all.
int answerOf(Habit habit, int turn, int slide) {
    if (habit == Habit::Wrong) return (slide + 1) % 20;
    if (habit == Habit::RightOnEvenTurns && turn % 2 == 1) return -1;
    return slide;
}

// Holds what the test expects of one pupil, kept apart from the server's own count so that the two
// can be compared. The token outlives the socket, which a test may replace when the pupil comes
// back.
struct Seat {
    std::string name;
    Habit habit;
    std::unique_ptr<GameSocket> socket;
    std::string token;
    // One entry for each turn, holding the tile chosen. -1 stays where the pupil gave no answer,
    // and it never equals a slide's number.
    std::vector<int> chosen = std::vector<int>(20, -1);
    int score = 0;
};

// Plays `turn` from its slide shown to its reveal: each pupil answers as its
// habit says, the teacher shows the answer when someone has not answered.
void playTurn(GameSocket& teacher, std::vector<Seat>& seats, int turn) {
    bool everyone = true;
    int slide = -1;
    for (Seat& seat : seats) {
        auto shown = statePhase(*seat.socket, "slide");
        ASSERT_TRUE(shown) << seat.name << " turn " << turn;
        // A state left from another turn would have the wrong picture, so the turn is checked
        // before the slide is read from it.
        ASSERT_EQ(shown->value("turn", -1), turn);
        slide = slideShown(*shown);
        int choice = answerOf(seat.habit, turn, slide);
        // The caller has already noted this answer in the seat, and counting it again here would
        // put the expected score one too high.
        if (shown->value("chosen", -1) >= 0) continue; // answered before the server was killed
        if (choice < 0) {
            everyone = false;
            continue;
        }
        seat.socket->send({{"t", "answer"}, {"turn", turn}, {"choice", choice}});
        auto answered = seat.socket->receive("answered");
        ASSERT_TRUE(answered) << seat.name << " turn " << turn << ": " << seat.socket->frames().back();
        seat.chosen[static_cast<size_t>(turn)] = choice;
        // The point is counted as soon as the answer is acknowledged, while the server adds it at
        // the reveal. The two agree again when the reveal is checked below.
        if (choice == slide) ++seat.score;
    }
    // When everyone has answered, the reveal comes by itself. A "next" sent then would lead on
    // past it, so the teacher sends one only if somebody gave no answer.
    if (!everyone) teacher.send({{"t", "next"}});
    for (Seat& seat : seats) {
        auto reveal = statePhase(*seat.socket, "reveal");
        ASSERT_TRUE(reveal) << seat.name;
        EXPECT_EQ(reveal->value("rightName", ""), BoardNames[static_cast<size_t>(slide)]);
        EXPECT_EQ(reveal->value("right", false), seat.chosen[static_cast<size_t>(turn)] == slide) << seat.name;
        // The default of -1 is no possible score, so a reveal without a score fails here and does
        // not pass for 0.
        EXPECT_EQ(reveal->value("score", -1), seat.score) << seat.name << " turn " << turn;
    }
    // The teacher's reveal is read as well, so the turn is over on every connection when this
    // returns and the caller's "next" leads to the following slide.
    ASSERT_TRUE(statePhase(teacher, "reveal"));
}

// The results file's rows by name: score, then the name chosen each turn.
std::map<std::string, std::vector<std::string>> resultRows(const std::string& csv) {
    // Rows are split at every comma, which is enough because no pupil's or board name used here
    // contains one. The result has the shape that expectedRows builds, so the two maps can be
    // compared directly.
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        // The file's lines end in CR LF and getline takes off only the LF. Without this the last
        // cell would keep the CR and match no name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, ',')) {
            if (field.size() >= 2 && field.front() == '"') field = field.substr(1, field.size() - 2);
            fields.push_back(field);
        }
        // getline gives no field for an empty cell at the very end: "a,b," yields two. A pupil
        // with no answer in the last turn has such a row, as Cara does, and needs this to reach 20
        // turns.
        if (line.back() == ',') fields.push_back("");
        std::string name = fields.at(0);
        // The time is removed before the name because erasing the first field would move the time
        // from place 2 to 1. The score and the 20 turns remain, 21 fields.
        fields.erase(fields.begin() + 2); // the time, which the test cannot know
        fields.erase(fields.begin());
        rows[name] = fields;
    }
    return rows;
}

std::map<std::string, std::vector<std::string>> expectedRows(const std::vector<Seat>& seats) {
    std::map<std::string, std::vector<std::string>> rows;
    for (const Seat& seat : seats) {
        // The order is that of the file without name and time: the score, then one cell for each
        // turn, empty where there was no answer.
        std::vector<std::string> fields{std::to_string(seat.score)};
        for (int choice : seat.chosen) fields.push_back(choice < 0 ? "" : BoardNames[static_cast<size_t>(choice)]);
        rows[seat.name] = fields;
    }
    return rows;
}

} // namespace

// Fields of the wrong kind read as missing; the connection, and the game,
// carry on. Each message is followed by a good one, so that the refusals
// read show both what the bad one got and that the next is still answered.
TEST_F(ClassServer, AMessageWhoseFieldsAreOfTheWrongKindStopsNothing) {
    start({"--choices", "4"});
    auto lead = teacher();
    auto anna = pupil("Anna");
    lead->send({{"t", "start"}});
    // Waiting for the slide makes sure that the answers below are judged against the running turn
    // 0 and not in the lobby.
    ASSERT_TRUE(statePhase(*anna, "slide"));
    const std::string gone = "you are no longer in this game; join again", late = "time is up for that slide";
    // A message with no usable kind has only the good one's refusal in its list. The large numbers
    // would look valid if cut to 32 bits: 4294967296 is 2 to the 32nd and would become turn 0.
    // 18446744073709551615 would become -1, and 1e300 fits no integer type.
    struct Case {
        std::string message;
        std::vector<std::string> refusals; // the bad message's, then the good one's
    } cases[] = {
        {R"({"t": 5})", {gone}},
        {R"({"t": ["join"]})", {gone}},
        {R"({"t": "join", "code": )" + run.code + R"(, "name": "Ben"})",
         {"no game has that code; look at the teacher's screen", gone}},
        {R"({"t": "join", "code": ")" + run.code + R"(", "name": 7})", {"type your name", gone}},
        {R"({"t": "join", "code": ")" + run.code + R"(", "name": {"a": "Ben"}})", {"type your name", gone}},
        {R"({"t": "back", "token": 12})", {gone, gone}},
        {R"({"t": "teacher", "key": null})", {"only the teacher's screen can lead the game", gone}},
        {R"({"t": "answer", "turn": "0", "choice": "1"})", {late, gone}},
        {R"({"t": "answer", "turn": 0, "choice": 1e300})", {"no such answer", gone}},
        {R"({"t": "answer", "turn": 0, "choice": 18446744073709551615})", {"no such answer", gone}},
        {R"({"t": "answer", "turn": 4294967296, "choice": 0})", {late, gone}}, // not turn 0
    };
    for (const Case& c : cases) {
        anna->sendText(c.message);
        anna->send({{"t", "back"}, {"token", "x"}});
        std::vector<std::string> refusals;
        // Exactly as many refusals are read as the case lists. One too many would stay unread and
        // turn up in the next case.
        for (size_t i = 0; i < c.refusals.size(); ++i) {
            auto refused = anna->receive("refused");
            refusals.push_back(refused ? refused->value("why", "") : "(none)");
        }
        EXPECT_EQ(refusals, c.refusals) << c.message;
    }
    // The teacher's own: a removal naming no pupil by number removes no one.
    for (const char* remove : {R"({"t": "remove", "id": "1"})", R"({"t": "remove", "id": 1.0})"}) lead->sendText(remove);
    // The request follows the removals on the same connection, so they have been handled by the
    // time the results are made. Anna is pupil 1, so taking "1" or 1.0 for a number would have
    // removed her.
    lead->send({{"t", "results"}});
    auto results = lead->receive("results");
    ASSERT_TRUE(results);
    EXPECT_NE(results->value("csv", "").find("Anna"), std::string::npos) << "Anna is still in the game";
}

TEST_F(ClassServer, TheTeacherRemovesAPupilWhoseTokenNoLongerCounts) {
    start();
    auto lead = teacher();
    std::string token;
    auto anna = pupil("Anna", &token);
    auto ben = pupil("Ben");
    // Pupils are numbered from 1 in the order they join, so Anna is 1 and Ben, who waited for her
    // join to finish, is 2.
    lead->send({{"t", "remove"}, {"id", 1}});
    EXPECT_TRUE(anna->receive("removed"));
    // The teacher's screen, after the states of the joins, lists Ben alone.
    const json benAlone = json::array({{{"id", 2}, {"name", "Ben"}}});
    auto lobby = statePhase(*lead, "lobby");
    // States sent for the joins may still be unread and list Anna. At most five more are read, so
    // a list that never becomes right fails the comparison below and does not loop for ever.
    for (int i = 0; lobby && lobby->at("pupils") != benAlone && i < 5; ++i) lobby = statePhase(*lead, "lobby");
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->at("pupils"), benAlone);
    auto again = connect();
    EXPECT_EQ(refusalOf(*again, {{"t", "back"}, {"token", token}}), "you are no longer in this game; join again");
    // Her old connection is still open and the server still answers on it, but it no longer
    // belongs to a pupil.
    EXPECT_EQ(refusalOf(*anna, {{"t", "answer"}, {"turn", 0}, {"choice", 0}}), "join the game first");
    // The name is free again.
    EXPECT_TRUE(pupil("Anna"));
}

TEST_F(ClassServer, AWholeGameScoresTheFirstAnswersAndWritesTheResultsBesideTheQuiz) {
    // This takes the name the results would otherwise get, so that the server has to choose
    // another and leave this file as it is.
    writeFile(folder + "/QUIZ-results.csv", {'m', 'i', 'n', 'e', '\n'}); // the teacher's own file
    start();
    auto lead = teacher();
    std::vector<Seat> seats;
    // The three habits lead to 20, 0 and 10 points, so the final table has a clear order and the
    // results hold right, wrong and empty cells.
    for (auto [name, habit] : {std::pair{"Anna", Habit::Right}, {"Ben", Habit::Wrong}, {"Cara", Habit::RightOnEvenTurns}}) {
        seats.push_back({name, habit, nullptr, ""});
        // pupil writes the token before it returns, so the pointer into the vector is done with
        // before the next push_back can move the seats.
        seats.back().socket = pupil(name, &seats.back().token);
    }
    lead->send({{"t", "start"}});
    for (int turn = 0; turn < 20; ++turn) {
        playTurn(*lead, seats, turn);
        if (turn == 3) {
            // Too late: the slide is revealed; and a second answer never counts.
            EXPECT_EQ(refusalOf(*seats[1].socket, {{"t", "answer"}, {"turn", turn}, {"choice", 0}}), "time is up for that slide");
        }
        if (turn == 7) {
            // Cara's phone drops and comes back with its token.
            seats[2].socket->close();
            seats[2].socket = connect();
            seats[2].socket->send({{"t", "back"}, {"token", seats[2].token}});
            // The new connection must be told the phase the game is in, here the reveal of turn 7.
            // Cara gave no answer in that turn, and her score from the earlier turns must still
            // stand.
            auto back = statePhase(*seats[2].socket, "reveal");
            ASSERT_TRUE(back);
            EXPECT_EQ(back->value("score", -1), seats[2].score);
        }
        // playTurn stops at the reveal, and this leads on to the next slide. After the last turn
        // it ends the game.
        lead->send({{"t", "next"}});
    }
    auto ended = statePhase(*lead, "ended");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->at("table").at(0).value("name", ""), "Anna");
    // The server's message is awaited before the file is read, since the end of the game can reach
    // the teacher's socket before the file has been written.
    ASSERT_TRUE(waitForOutput(run, "The results are in ", std::chrono::seconds(10)));
    EXPECT_NE(run.printed.find("QUIZ-results-2.csv"), std::string::npos) << run.printed;
    EXPECT_EQ(textOf(folder + "/QUIZ-results.csv"), "mine\n");
    std::string written = textOf(folder + "/QUIZ-results-2.csv");
    EXPECT_EQ(resultRows(written), expectedRows(seats));
    lead->send({{"t", "results"}});
    auto results = lead->receive("results");
    ASSERT_TRUE(results);
    // The teacher's copy must be the same as the file byte for byte, line ends included.
    EXPECT_EQ(results->value("csv", ""), written);
    EXPECT_EQ(written.substr(0, written.find('\r')),
              "name,score,total answer time (s),1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
}

TEST_F(ClassServer, APhoneLearnsTheRightNameOnlyAtTheReveal) {
    start({"--choices", "4"});
    auto lead = teacher();
    std::vector<Seat> seats;
    seats.push_back({"Anna", Habit::Right, nullptr, ""});
    seats.back().socket = pupil("Anna");
    lead->send({{"t", "start"}});
    std::set<int> placesOfTheRightTile;
    for (int turn = 0; turn < 20; ++turn) {
        // The frames from this place on belong to the turn about to be played. The first of them
        // has to be the state with the slide, because its picture tells below which name is the
        // right one.
        size_t seen = seats[0].socket->frames().size();
        playTurn(*lead, seats, turn);
        const std::vector<std::string>& frames = seats[0].socket->frames();
        // Every frame up to the reveal (the last one read) names no right answer.
        for (size_t i = seen; i + 1 < frames.size(); ++i) {
            json frame = json::parse(frames[i]);
            EXPECT_FALSE(frame.contains("rightName") || frame.contains("right")) << frames[i];
            if (frame.contains("choices")) {
                EXPECT_EQ(frame["choices"].size(), 4u);
                int slide = slideShown(frame);
                // The choices are slide numbers, so the right tile can be looked up by the number
                // recognised from the picture. Its place is collected, to show at the end that it
                // varies.
                auto where = std::find(frame["choices"].begin(), frame["choices"].end(), slide);
                ASSERT_NE(where, frame["choices"].end()) << "the right tile is among the four";
                placesOfTheRightTile.insert(static_cast<int>(where - frame["choices"].begin()));
            }
            // The board lists the names, the right one among them, so it is taken out before the
            // rest of the frame is searched for that name.
            frame.erase("board");
            EXPECT_EQ(frame.dump().find(BoardNames[static_cast<size_t>(slideShown(
                          json::parse(frames[seen])))]),
                      std::string::npos)
                << frames[i];
        }
        lead->send({{"t", "next"}});
    }
    EXPECT_GT(placesOfTheRightTile.size(), 1u) << "the right tile is not always in the same place";
}

TEST_F(ClassServer, TheGamesOrderNeverShowsASlideTwiceInARow) {
    start({"--order", "game", "--choices", "4"});
    auto lead = teacher();
    std::vector<Seat> seats;
    seats.push_back({"Anna", Habit::Right, nullptr, ""});
    seats.back().socket = pupil("Anna");
    lead->send({{"t", "start"}});
    int previous = 0; // as in the game, the first turn is never slide 0
    for (int turn = 0; turn < 20; ++turn) {
        size_t seen = seats[0].socket->frames().size();
        playTurn(*lead, seats, turn);
        // The slide is read from the turn's first frame, which playTurn has already received. Only
        // neighbouring turns are compared, so the same slide may come again later in the game.
        int slide = slideShown(json::parse(seats[0].socket->frames()[seen]));
        EXPECT_NE(slide, previous) << "turn " << turn + 1;
        previous = slide;
        lead->send({{"t", "next"}});
    }
    // Anna presses the right tile whenever she sees a slide, so 20 points mean that each turn
    // offered that tile among its four and accepted it.
    EXPECT_EQ(seats[0].score, 20);
}

// Killed while a class's answers come in, some written and some not yet:
// every answer a phone saw acknowledged is there when the game resumes.
TEST_F(ClassServer, KilledWhileAnswersComeInItKeepsEveryAnswerItAcknowledged) {
    start();
    auto lead = teacher();
    std::vector<Seat> seats;
    for (const std::string& name : BoardNames) {
        seats.push_back({name, Habit::Right, nullptr, ""});
        seats.back().socket = pupil(name, &seats.back().token);
    }
    lead->send({{"t", "start"}});
    int slide = -1;
    // Every pupil's slide is read before anyone answers, so that the answers can then be sent in
    // one burst.
    for (Seat& seat : seats) {
        auto shown = statePhase(*seat.socket, "slide");
        ASSERT_TRUE(shown) << seat.name;
        slide = slideShown(*shown);
    }
    // Nothing is awaited between these sends, so when the first acknowledgement arrives the other
    // answers may be anywhere on their way.
    for (Seat& seat : seats) seat.socket->send({{"t", "answer"}, {"turn", 0}, {"choice", slide}});
    ASSERT_TRUE(seats[0].socket->receive("answered"));
    // A process ended by a signal is reported as 128 plus its number, here 137. SIGKILL cannot be
    // caught, so the server has no chance to save anything on its way out.
    ASSERT_EQ(stopServer(run, SIGKILL), 128 + SIGKILL);
    // Acknowledgements sent before the kill can still be read from the sockets afterwards. The
    // first pupil's was read already and must not be awaited again.
    std::vector<bool> acknowledged;
    for (size_t i = 0; i < seats.size(); ++i)
        acknowledged.push_back(i == 0 || seats[i].socket->receive("answered", std::chrono::seconds(2)).has_value());

    start({"--resume"});
    for (size_t i = 0; i < seats.size(); ++i) {
        // The resumed server has a port of its own and the old connections ended with the old
        // process, so each pupil connects anew and returns by token.
        seats[i].socket = connect();
        seats[i].socket->send({{"t", "back"}, {"token", seats[i].token}});
        auto resumed = seats[i].socket->receive("state");
        ASSERT_TRUE(resumed) << seats[i].name;
        // An acknowledged answer must be there. One without an acknowledgement may have been
        // written just before the kill or never have arrived, so both the slide and -1 are right,
        // but no other tile is.
        int chosen = resumed->value("chosen", -1);
        if (acknowledged[i]) EXPECT_EQ(chosen, slide) << seats[i].name << "'s acknowledged answer is lost";
        else EXPECT_TRUE(chosen == -1 || chosen == slide) << seats[i].name;
    }
}

TEST_F(ClassServer, KilledMidGameItResumesWithTheSameCodePupilsAndScores) {
    start();
    // start fills run again for the resumed server, so the first code and key are copied for
    // comparison.
    std::string code = run.code, key = run.key;
    auto lead = teacher();
    std::vector<Seat> seats;
    // Zoë's letter beyond ASCII goes through the journal and into the results.
    for (auto [name, habit] : {std::pair{"Anna", Habit::Right}, {"Zo\xc3\xab", Habit::RightOnEvenTurns}}) {
        seats.push_back({name, habit, nullptr, ""});
        seats.back().socket = pupil(name, &seats.back().token);
    }
    lead->send({{"t", "start"}});
    // Kills the server, resumes the game and reconnects everyone. For the pupils only "joined" is
    // read, and the state behind it is left for playTurn or the test to find.
    auto comeBack = [&]() {
        ASSERT_EQ(stopServer(run, SIGKILL), 128 + SIGKILL);
        start({"--resume"});
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(run.key, key);
        lead = teacher();
        for (Seat& seat : seats) {
            seat.socket = connect();
            seat.socket->send({{"t", "back"}, {"token", seat.token}});
            ASSERT_TRUE(seat.socket->receive("joined")) << seat.name;
        }
    };
    for (int turn = 0; turn < 20; ++turn) {
        if (turn == 5) {
            // Killed the moment Anna's answer is acknowledged: it is kept.
            auto shown = statePhase(*seats[0].socket, "slide");
            ASSERT_TRUE(shown);
            int slide = slideShown(*shown);
            seats[0].socket->send({{"t", "answer"}, {"turn", turn}, {"choice", slide}});
            ASSERT_TRUE(seats[0].socket->receive("answered"));
            // playTurn will skip Anna, whose state already has a choice, so her answer and point
            // are noted here by hand.
            seats[0].chosen[5] = slide;
            ++seats[0].score;
            comeBack();
            // Zoë answers on the resumed server; Anna's answer stands.
            auto again = seats[0].socket->receive("state");
            ASSERT_TRUE(again);
            EXPECT_EQ(again->value("chosen", -1), slide);
            EXPECT_EQ(again->value("score", -1), seats[0].score - 1) << "the point comes at the reveal";
            // The state with the slide was used up by the checks above, and playTurn needs one to
            // read. Coming back once more makes the server send it again.
            seats[0].socket = connect();
            seats[0].socket->send({{"t", "back"}, {"token", seats[0].token}});
        }
        playTurn(*lead, seats, turn);
        // At this point the points of the turn have been given. A resumed game that gave them
        // again or lost them would fail the score check in turn 13. The state of the old reveal is
        // skipped there by statePhase.
        if (turn == 12) comeBack(); // killed at a reveal
        lead->send({{"t", "next"}});
    }
    ASSERT_TRUE(statePhase(*lead, "ended"));
    ASSERT_TRUE(waitForOutput(run, "The results are in ", std::chrono::seconds(10)));
    // No quiz was named when the game was resumed, yet the results must still be written beside
    // the original one, with the answers from before both kills.
    EXPECT_EQ(resultRows(textOf(folder + "/QUIZ-results.csv")), expectedRows(seats));
}
