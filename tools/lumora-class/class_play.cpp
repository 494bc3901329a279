/*
 * Leads the game between the pages' messages and the rules in class_game. onMessage sorts a
 * message to its handler, which checks it, changes the game, records the change and queues the
 * replies. Those wait in `held` until flushAndDeliver has flushed the journal. A turn goes from
 * goOn to showReveal, by the teacher, the timer or the last answer, and back to goOn. playQuiz or
 * resumeQuiz must have loaded a quiz before pupils can join. The shared state has no lock, so
 * handlers must run one at a time.
 */
#include "class_play.h"

#include <fcntl.h>
#include <unistd.h>

// Boost 1.74's Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <map>
#include <set>

#include "join_info.h"
#include "journal.h"
#include "shared/shown_text.h"

using nlohmann::json;

namespace {

ClassQuiz quiz;
// Until this is set, teachers see the phase "choose" and joins are refused.
bool quizLoaded = false;
bool picturesOnPhones = true;
PlayPlace place;
// Kept from waitForQuiz until quizChosen starts the game with them.
GameSettings waitingSettings;
std::string key;
std::vector<std::string> joinUrls;
// Stays empty until a results file has been written, or a resumed journal names one.
std::string resultsPath;

// Connections that have sent at least one message and have not left. The pointers are not owned;
// onLeft must take them out before a Peer goes.
std::set<Peer*> peers;
// The connection each pupil plays on, by pupil id. It mirrors Peer::pupil, so both sides change
// together.
std::map<int, Peer*> pupilPeers;
// Messages wait here until the journal holds what they acknowledge.
std::vector<std::pair<Peer*, std::shared_ptr<const std::string>>> held;
// True while a flush is waiting to run, so that a burst of changes shares one.
bool flushPosted = false;
std::unique_ptr<boost::asio::steady_timer> turnTimer;
std::string turnPicture; // the current slide, as the pages draw it

constexpr int WrongCodesMax = 3;
constexpr int TopCount = 5;

// Wall clock rather than a steady one, because turn starts go into the journal and must still make
// sense after a restart.
int64_t wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Three bytes become four digits of six bits each, and missing bytes at the end become =. The two
// bytes 77 and 97 give TWE=.
std::string base64(const uint8_t* data, size_t size) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < size) chunk |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size) chunk |= data[i + 2];
        out += digits[chunk >> 18 & 63];
        out += digits[chunk >> 12 & 63];
        out += i + 1 < size ? digits[chunk >> 6 & 63] : '=';
        out += i + 2 < size ? digits[chunk & 63] : '=';
    }
    return out;
}

void flushAndDeliver() {
    // Cleared first, so that whatever is queued from here on posts a flush of its own.
    flushPosted = false;
    std::string why = journalFlush();
    if (!why.empty())
        std::fprintf(stderr, "lumora-class: %s; the game goes on, but --resume would lose what follows (free some disk space)\n",
                     why.c_str());
    // Taken out before sending, so a message added meanwhile waits for the next flush. After a
    // failed flush the messages go out all the same.
    auto sending = std::move(held);
    held.clear();
    // A peer that left earlier is null by now; one that leaves during this loop is caught by the
    // set.
    for (auto& [peer, message] : sending)
        if (peer && peers.count(peer)) peer->send(message);
}

void deliverText(Peer* peer, std::shared_ptr<const std::string> text) {
    held.emplace_back(peer, std::move(text));
    if (!flushPosted) {
        flushPosted = true;
        // Posted rather than run at once, so that what the current handler still records and
        // delivers goes into the same flush.
        boost::asio::post(serverContext(), flushAndDeliver);
    }
}

void deliver(Peer* peer, const json& message) {
    held.emplace_back(peer, std::make_shared<const std::string>(message.dump()));
    if (!flushPosted) {
        flushPosted = true;
        boost::asio::post(serverContext(), flushAndDeliver);
    }
}

// Posts a flush even when no message goes with the entry, so the entry does not wait for the next
// reply.
void record(const json& entry) {
    journalAppend(entry);
    if (!flushPosted) {
        flushPosted = true;
        boost::asio::post(serverContext(), flushAndDeliver);
    }
}

const char* phaseName() {
    switch (game.phase) {
    case Phase::Lobby: return "lobby";
    case Phase::Slide: return "slide";
    case Phase::Reveal: return "reveal";
    case Phase::Ended: return "ended";
    }
    return "lobby";
}

// With 20 seconds a turn and 5000 ms gone this is 15000; after the time it stays at 0.
int64_t msLeft() {
    int64_t left = int64_t{game.settings.seconds} * 1000 - (wallMs() - game.turnStartedMs);
    return left < 0 ? 0 : left;
}

json boardNames() {
    // JSON text must be UTF-8, so names leave the game's code page here.
    json names = json::array();
    for (const std::string& name : game.board) names.push_back(codePageToUtf8(name));
    return names;
}

// The places and the top five, worked out once for all the phones told.
struct Standings {
    std::map<int, int> place; // by pupil id, 1 for the first
    json top = json::array();
};

Standings standings() {
    Standings out;
    std::vector<const Pupil*> ranked = ranking();
    // Pupils level on points and time still get places of their own, in ranking order.
    for (size_t i = 0; i < ranked.size(); ++i) out.place[ranked[i]->id] = static_cast<int>(i) + 1;
    for (const Pupil* pupil : ranked) {
        if (static_cast<int>(out.top.size()) == TopCount) break;
        out.top.push_back({{"name", codePageToUtf8(pupil->name)}, {"score", score(*pupil)}});
    }
    return out;
}

// Uses the current turn as an index, so it must not be called in the lobby.
int choseRight() {
    int count = 0;
    for (const Pupil& pupil : game.pupils)
        if (!pupil.removed && isRight(game.turn, pupil.chosen[static_cast<size_t>(game.turn)])) ++count;
    return count;
}

// The pixels, then the colours, in one base64 text, built once a turn. It reads game.turn, so it
// must follow beginTurn and come before any view of the slide is made.
void makeTurnPicture() {
    size_t slide = static_cast<size_t>(slideOfTurn(game.turn));
    std::vector<uint8_t> bytes(slidePixels(quiz, slide), slidePixels(quiz, slide) + SlideImageWidth * SlideImageHeight);
    auto colours = slideColours(quiz, slide);
    bytes.insert(bytes.end(), colours.begin(), colours.end());
    turnPicture = base64(bytes.data(), bytes.size());
}

json pupilView(const Pupil& pupil, const Standings& standing) {
    json view = {{"t", "state"}, {"phase", phaseName()}, {"title", codePageToUtf8(quiz.title)},
                 {"name", codePageToUtf8(pupil.name)}, {"turns", TurnCount}, {"score", score(pupil)}};
    // There is a current turn only in these two phases; in the lobby game.turn is -1 and would be
    // no index.
    if (game.phase == Phase::Slide || game.phase == Phase::Reveal) {
        view["turn"] = game.turn;
        view["chosen"] = pupil.chosen[static_cast<size_t>(game.turn)];
    }
    if (game.phase == Phase::Slide) {
        view["board"] = boardNames();
        view["choices"] = choicesOfTurn(game.turn);
        // The time left rather than an end time, so a phone's clock need not agree with this one.
        view["msLeft"] = msLeft();
    }
    // The right name goes out from the reveal on; while the slide shows, the view holds just the
    // choices and the pupil's own answer.
    if (game.phase == Phase::Reveal) {
        int right = slideOfTurn(game.turn);
        view["rightName"] = codePageToUtf8(game.board[static_cast<size_t>(right)]);
        view["right"] = isRight(game.turn, pupil.chosen[static_cast<size_t>(game.turn)]);
    }
    if (game.phase == Phase::Reveal || game.phase == Phase::Ended) {
        auto seat = standing.place.find(pupil.id);
        // A pupil missing from the standings gets 0, which is no real place.
        view["rank"] = seat == standing.place.end() ? 0 : seat->second;
        view["top"] = standing.top;
    }
    return view;
}

// A pupil's view as sent: the slide's picture, the same for every phone, is
// put in last as it is rather than copied into each pupil's JSON.
std::shared_ptr<const std::string> pupilMessage(const Pupil& pupil, const Standings& standing) {
    std::string text = pupilView(pupil, standing).dump();
    if (game.phase == Phase::Slide && picturesOnPhones) {
        // The closing brace comes off and goes back on after the picture: {"a":1} becomes
        // {"a":1,"picture":"..."}. Base64 has nothing that JSON must escape. GameSocket relies on
        // the picture being last when it cuts it out.
        text.pop_back();
        text += ",\"picture\":\"" + turnPicture + "\"}";
    }
    return std::make_shared<const std::string>(std::move(text));
}

json teacherView(bool withPicture) {
    json view = {{"t", "state"}, {"phase", quizLoaded ? phaseName() : "choose"}, {"turns", TurnCount}};
    // Without a quiz there is no title, code or board to show, so the view ends here.
    if (!quizLoaded) return view;
    view["title"] = codePageToUtf8(quiz.title);
    view["code"] = game.code;
    // Just the first address goes into the link and the QR code; with none the code holds the
    // words "no network".
    std::string joinAt = joinUrls.empty() ? "" : joinUrls.front() + "/?code=" + game.code;
    view["joinUrl"] = joinAt;
    QrCode qr = qrCodeOf(joinAt.empty() ? "no network" : joinAt);
    view["qr"] = {{"size", qr.size}, {"modules", qr.modules}};
    json pupils = json::array();
    for (const Pupil& pupil : game.pupils)
        if (!pupil.removed) pupils.push_back({{"id", pupil.id}, {"name", codePageToUtf8(pupil.name)}});
    view["pupils"] = pupils;
    view["answers"] = answersIn();
    view["playing"] = pupilsPlaying();
    if (game.phase == Phase::Slide || game.phase == Phase::Reveal) view["turn"] = game.turn;
    if (game.phase == Phase::Slide) {
        view["msLeft"] = msLeft();
        view["seconds"] = game.settings.seconds;
        // The picture is by far the longest part, so callers can leave it out; outside a slide the
        // flag changes nothing.
        if (withPicture) view["picture"] = turnPicture;
    }
    if (game.phase == Phase::Reveal) {
        view["rightName"] = codePageToUtf8(game.board[static_cast<size_t>(slideOfTurn(game.turn))]);
        view["count"] = choseRight();
        view["top"] = standings().top;
    }
    if (game.phase == Phase::Ended) {
        json table = json::array();
        // The whole ranking, where the reveal shows only the top few.
        for (const Pupil* pupil : ranking())
            table.push_back({{"name", codePageToUtf8(pupil->name)}, {"score", score(*pupil)},
                             {"seconds", static_cast<double>(totalAnswerMs(*pupil)) / 1000.0}});
        view["table"] = table;
    }
    return view;
}

void tellTeachers(const json& message) {
    for (Peer* peer : peers)
        if (peer->teacher) deliver(peer, message);
}

void tellEveryone() {
    tellTeachers(teacherView(true));
    // Worked out once here, since ranking scores and sorts the whole class.
    Standings standing = standings();
    for (auto& [id, peer] : pupilPeers)
        if (const Pupil* pupil = pupilById(id)) deliverText(peer, pupilMessage(*pupil, standing));
}

// A short message for each answer, in place of the whole view with its list of pupils.
void tellCount() { tellTeachers({{"t", "count"}, {"answers", answersIn()}, {"playing", pupilsPlaying()}}); }

// The results beside the quiz, under a name no file has yet.
void writeResults() {
    std::string csv = resultsCsv();
    std::string base = place.resultsFolder + "/" + place.quizName + "-results";
    // In the same folder as the results, because a hard link cannot cross file systems.
    std::string temporary = place.resultsFolder + "/.lumora-class-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    // A short write counts as a failure. fsync puts the contents on disk before the file gets its
    // final name.
    bool written = fd >= 0 && ::write(fd, csv.data(), csv.size()) == static_cast<ssize_t>(csv.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    for (int n = 1; written && n < 1000; ++n) {
        std::string name = base;
        if (n > 1) name.append("-").append(std::to_string(n));
        name += ".csv";
        // link fails when the name exists instead of replacing the file, so earlier results stay.
        // A quiz named birds gives birds-results.csv, then birds-results-2.csv, up to 999.
        if (::link(temporary.c_str(), name.c_str()) == 0) {
            resultsPath = name;
            break;
        }
        // Another number would not help against any other error.
        if (errno != EEXIST) break;
    }
    // Takes away the temporary name alone; a file linked above lives on under its new name.
    if (fd >= 0) ::unlink(temporary.c_str());
    if (resultsPath.empty())
        std::fprintf(stderr, "lumora-class: cannot write the results into %s: %s; download them from the teacher's screen\n",
                     quotedPath(place.resultsFolder).c_str(), std::strerror(errno));
    else std::printf("The results are in %s\n", quotedPath(resultsPath).c_str());
    std::fflush(stdout);
}

void startTurnTimer();

// Ends a slide, whether the teacher, the timer, the last answer or a removal calls for it. Callers
// make sure that a slide is showing.
void showReveal() {
    revealTurn();
    record({{"e", "reveal"}, {"turn", game.turn}});
    if (turnTimer) turnTimer->cancel();
    tellEveryone();
}

// One step forward: from the lobby to the first slide, from a slide to its reveal, from a reveal
// to the next slide or the end. After the end it does nothing.
void goOn() {
    if (game.phase == Phase::Slide) {
        showReveal(); // the teacher need not wait for the time
        return;
    }
    if (game.phase == Phase::Ended) return;
    int next = game.phase == Phase::Lobby ? 0 : game.turn + 1;
    if (next >= TurnCount) {
        endGame();
        // Written before the entry below, which carries the file's name.
        writeResults();
        record({{"e", "end"}, {"results", resultsPath}});
    } else {
        // The slide is drawn before the turn begins, so that slideOfTurn already gives the new one
        // to the entry and the picture.
        drawTurn(next, wallMs());
        beginTurn(next, wallMs());
        // The start time lets a resumed game work out the time left, and the slide must be kept
        // because gameOrder draws it by the clock.
        json entry = {{"e", "turn"}, {"turn", next}, {"at", game.turnStartedMs}, {"slide", slideOfTurn(next)}};
        if (!game.tiles.empty()) entry["tiles"] = game.tiles[static_cast<size_t>(next)];
        record(entry);
        // Must come before tellEveryone, which sends this picture.
        makeTurnPicture();
        startTurnTimer();
    }
    tellEveryone();
}

void startTurnTimer() {
    if (!turnTimer) turnTimer = std::make_unique<boost::asio::steady_timer>(serverContext());
    // Setting a new time also cancels a wait that is still pending.
    turnTimer->expires_after(std::chrono::milliseconds(msLeft()));
    int turn = game.turn;
    turnTimer->async_wait([turn](boost::system::error_code error) {
        // A handler already due when the timer is cancelled still runs without an error. The phase
        // and the remembered turn keep it from revealing a later slide.
        if (error || game.phase != Phase::Slide || game.turn != turn) return;
        showReveal();
    });
}

// A field of a phone's message as the pages send it. Any other kind (a
// number for a text, a text or a fraction for a number, a number beyond an
// int) reads as missing: no message a phone can send may stop the game.
std::string textField(const json& message, const char* name) {
    auto found = message.find(name);
    return found != message.end() && found->is_string() ? found->get<std::string>() : "";
}

int numberField(const json& message, const char* name, int missing) {
    auto found = message.find(name);
    if (found == message.end() || !found->is_number_integer()) return missing;
    // Checked before the signed read, where a number beyond int64_t would wrap:
    // 18446744073709551615 would come out as -1.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t{INT_MAX}) return missing;
    int64_t number = found->get<int64_t>();
    return number < INT_MIN || number > INT_MAX ? missing : static_cast<int>(number);
}

void refuse(Peer& peer, const std::string& why) { deliver(&peer, {{"t", "refused"}, {"why", why}}); }

void seat(Peer& peer, Pupil& pupil) {
    auto other = pupilPeers.find(pupil.id);
    if (other != pupilPeers.end() && other->second != &peer) {
        // The old connection loses its pupil first, so answers still coming from it are refused
        // and its leaving does not touch the new seat.
        other->second->pupil = 0;
        other->second->close(); // the phone's newer connection takes over
    }
    peer.pupil = pupil.id;
    pupilPeers[pupil.id] = &peer;
}

void join(Peer& peer, const json& message) {
    std::string code = textField(message, "code");
    // The code is checked before the phase and the name, so someone without it learns nothing
    // about the game.
    if (!quizLoaded || !sameKey(code, game.code)) {
        refuse(peer, "no game has that code; look at the teacher's screen");
        // Two wrong codes leave the connection open, and the third closes it.
        if (++peer.wrongCodes >= WrongCodesMax) peer.close();
        return;
    }
    if (game.phase == Phase::Ended) return refuse(peer, "the game has ended");
    std::string name;
    size_t badAt = 0, badLength = 0;
    // Converted first, since nameRefusal counts and compares letters in the code page.
    if (!utf8ToCodePage(textField(message, "name"), name, badAt, badLength))
        return refuse(peer, "a name has only letters");
    std::string why = nameRefusal(name);
    if (!why.empty()) return refuse(peer, why);
    // The phone sends this back in a "back" message to take its seat again after losing the
    // connection.
    std::string token = randomHex(16);
    int id = joinPupil(name, token);
    // The journal is JSON, hence UTF-8: the name goes in as the pupil typed it.
    record({{"e", "join"}, {"id", id}, {"name", codePageToUtf8(name)}, {"token", token}});
    // Looked up after joinPupil, because adding a pupil can move the others in memory.
    Pupil& pupil = *pupilById(id);
    seat(peer, pupil);
    deliver(&peer, {{"t", "joined"}, {"token", token}, {"name", codePageToUtf8(name)}});
    deliverText(&peer, pupilMessage(pupil, standings()));
    // In the lobby the teacher's screen gets the new name with the whole view; once turns run,
    // just the counts.
    if (game.phase == Phase::Lobby) tellTeachers(teacherView(false));
    else tellCount();
}

void comeBack(Peer& peer, const json& message) {
    // A removed pupil or a token from another game finds nobody. The `rejoin` flag sets this
    // refusal apart from the others.
    Pupil* pupil = quizLoaded ? pupilByToken(textField(message, "token")) : nullptr;
    if (!pupil) {
        deliver(&peer, {{"t", "refused"}, {"why", "you are no longer in this game; join again"}, {"rejoin", true}});
        return;
    }
    seat(peer, *pupil);
    deliver(&peer, {{"t", "joined"}, {"token", pupil->token}, {"name", codePageToUtf8(pupil->name)}});
    // The whole state, so the page can pick up in any phase, with the answer it already gave.
    deliverText(&peer, pupilMessage(*pupil, standings()));
}

void answer(Peer& peer, const json& message) {
    Pupil* pupil = pupilById(peer.pupil);
    // A peer without a seat has pupil 0, which pupilById answers with null.
    if (!pupil || pupil->removed) return refuse(peer, "join the game first");
    // A missing number reads as -1, which is neither a running turn nor a choice on offer, so
    // answerRefusal turns it down.
    int turn = numberField(message, "turn", -1);
    int choice = numberField(message, "choice", -1);
    std::string why = answerRefusal(*pupil, turn, choice);
    if (!why.empty()) return refuse(peer, why);
    // Measured as the message is handled here, so the phone's clock has no say in the ranking.
    int64_t ms = wallMs() - game.turnStartedMs;
    recordAnswer(*pupil, turn, choice, ms);
    record({{"e", "answer"}, {"id", pupil->id}, {"turn", turn}, {"choice", choice}, {"ms", ms}});
    deliver(&peer, {{"t", "answered"}, {"turn", turn}, {"chosen", choice}});
    tellCount();
    // Comes after the answer is recorded and confirmed, so the journal and the phone both get the
    // answer before the reveal.
    if (everyoneAnswered()) showReveal();
}

void teacherAction(Peer& peer, const std::string& type, const json& message) {
    // "start" works only in the lobby and "next" only after it, so a second "start" does not cut
    // the first slide short.
    if (type == "start" && game.phase == Phase::Lobby) goOn();
    else if (type == "next" && game.phase != Phase::Lobby) goOn();
    else if (type == "remove") {
        int id = numberField(message, "id", 0);
        Pupil* pupil = pupilById(id);
        // Removing someone twice would put a second entry into the journal.
        if (!pupil || pupil->removed) return;
        removePupil(id);
        record({{"e", "remove"}, {"id", id}});
        auto seated = pupilPeers.find(id);
        if (seated != pupilPeers.end()) {
            // Queued while the seat is still known. The connection stays open but has no pupil any
            // more.
            deliver(seated->second, {{"t", "removed"}});
            seated->second->pupil = 0;
            pupilPeers.erase(seated);
        }
        tellTeachers(teacherView(game.phase == Phase::Slide));
        // The removed pupil may have been the last one still to answer.
        if (game.phase == Phase::Slide && everyoneAnswered()) showReveal();
    } else if (type == "results") deliver(&peer, {{"t", "results"}, {"csv", resultsCsv()}, {"file", resultsPath}});
}

} // namespace

bool sameKey(const std::string& given, const std::string& wanted) {
    // Every byte is looked at whatever differs, so the time says nothing of the key.
    unsigned char difference = given.size() == wanted.size() ? 0 : 1;
    // The loop runs over `wanted`, so its length does not depend on what was given. A wrong length
    // has already set the difference.
    for (size_t i = 0; i < wanted.size(); ++i)
        difference |= static_cast<unsigned char>(wanted[i] ^ (i < given.size() ? given[i] : 0));
    return difference == 0;
}

void setPicturesOnPhones(bool shown) { picturesOnPhones = shown; }
// To be called before playQuiz, which copies the key into the game and the journal.
void setTeacherKey(const std::string& teacher) { key = teacher; }
const std::string& teacherKey() { return key; }
void setJoinAddresses(const std::vector<std::string>& urls) { joinUrls = urls; }

void printHowToJoin() {
    // parseLines in class_client.cpp reads the code out of this line, so its wording must change
    // in both places.
    for (const std::string& url : joinUrls) std::printf("Pupils join at %s/ with the code %s\n", url.c_str(), game.code.c_str());
    if (!joinUrls.empty()) std::fputs(qrTerminalText(qrCodeOf(joinUrls.front() + "/?code=" + game.code)).c_str(), stdout);
    // Output into a pipe is held back in a buffer, and a program waiting for these lines would not
    // see them yet.
    std::fflush(stdout);
}

void onMessage(Peer& peer, const std::string& text, bool fromLoopback) {
    // Before anything is answered, because flushAndDeliver drops messages to peers that are not in
    // the set.
    peers.insert(&peer);
    json message = json::parse(text, nullptr, false);
    // Text that is not JSON parses to a discarded value instead of throwing, and is passed over
    // here without an answer.
    if (!message.is_object()) return;
    std::string type = textField(message, "t");
    if (type == "teacher") {
        // The key only ever travels on this computer's own loopback.
        if (fromLoopback && sameKey(textField(message, "key"), key)) {
            peer.teacher = true;
            deliver(&peer, teacherView(true));
        } else {
            refuse(peer, "only the teacher's screen can lead the game");
        }
        return;
    }
    if (type == "join") return join(peer, message);
    if (type == "back") return comeBack(peer, message);
    if (type == "answer") return answer(peer, message);
    if (type == "start" || type == "next" || type == "remove" || type == "results") {
        // The handlers behind this use the game's state, so being the teacher is not enough before
        // a quiz is loaded.
        if (!peer.teacher || !quizLoaded) return refuse(peer, "only the teacher's screen can lead the game");
        return teacherAction(peer, type, message);
    }
}

void onLeft(Peer& peer) {
    peers.erase(&peer);
    if (peer.pupil) {
        auto seated = pupilPeers.find(peer.pupil);
        // A newer connection may have taken the seat already, and then it stays.
        if (seated != pupilPeers.end() && seated->second == &peer) pupilPeers.erase(seated);
    }
    // Set to null rather than left to the set's check: a new Peer could get the same address and
    // receive the old one's messages.
    for (auto& entry : held)
        if (entry.first == &peer) entry.first = nullptr;
}

std::string playQuiz(const ClassQuiz& chosen, const GameSettings& settings, const PlayPlace& where) {
    quiz = chosen;
    place = where;
    // Comes before the header, which records the code, the order and the tiles made here.
    newGame(settings, quiz.names, key);
    json header = {{"game", 1},           {"code", game.code},
                   {"key", game.key},     {"order", game.order},
                   {"tiles", game.tiles}, {"seconds", settings.seconds},
                   {"choices", settings.choices}, {"maxPupils", settings.maxPupils}, {"gameOrder", settings.gameOrder},
                   {"resultsFolder", place.resultsFolder}, {"quizName", place.quizName}};
    std::string why = startJournal(journalPlace(), header, quiz.bytes);
    if (!why.empty()) return why + "; set XDG_STATE_HOME to a folder you can write";
    // Set only once the journal has started, so a failure leaves the pages without a game.
    quizLoaded = true;
    return "";
}

// Rebuilds the game by replaying the entries through the same operations that live play uses,
// without recording them again. Entries must come in their original order.
std::string resumeQuiz(const ClassQuiz& chosen, const std::vector<json>& journal) {
    const std::string noGame = "the journal holds no game; start one with lumora-class QUIZ.LUM";
    if (journal.empty() || !journal[0].contains("code")) return noGame;
    const json& header = journal[0];
    if (!header["order"].is_array() || header["order"].size() != SlideCount || !header["tiles"].is_array()) return noGame;
    quiz = chosen;
    GameSettings settings;
    settings.seconds = header.value("seconds", 20);
    settings.choices = header.value("choices", 0);
    settings.maxPupils = header.value("maxPupils", 500);
    settings.gameOrder = header.value("gameOrder", false);
    // The teacher's key comes from the journal too, so it is the same as before the restart.
    key = header.value("key", "");
    game = ClassGame{};
    game.settings = settings;
    game.board = quiz.names;
    game.code = header.value("code", "");
    game.key = key;
    game.order = header.at("order").get<std::array<int, SlideCount>>();
    for (const json& tiles : header.at("tiles")) game.tiles.push_back(tiles.get<std::array<int, 4>>());
    place.resultsFolder = header.value("resultsFolder", ".");
    place.quizName = header.value("quizName", "quiz");
    for (size_t i = 1; i < journal.size(); ++i) {
        const json& entry = journal[i];
        std::string event = entry.value("e", "");
        // The id in the entry is not needed: joining in the same order, with removed pupils still
        // in the list, gives the same ids.
        if (event == "join") joinPupil(codePageText(entry.value("name", "")), entry.value("token", ""));
        else if (event == "remove") removePupil(entry.value("id", 0));
        else if (event == "turn") {
            // Keeps a turn outside the game from being used as an index; 12 with ten turns would
            // become 9.
            int turn = std::clamp(entry.value("turn", 0), 0, TurnCount - 1);
            std::array<int, 4> tiles{};
            if (entry.contains("tiles")) tiles = entry["tiles"].get<std::array<int, 4>>();
            setTurnSlide(turn, std::clamp(entry.value("slide", slideOfTurn(turn)), 0, TurnCount - 1), tiles);
            // The original start time, so the time the server was down counts as used.
            beginTurn(turn, entry.value("at", int64_t{0}));
        }
        else if (event == "answer") {
            if (Pupil* pupil = pupilById(entry.value("id", 0)))
                recordAnswer(*pupil, entry.value("turn", 0), entry.value("choice", 0), entry.value("ms", int64_t{0}));
        } else if (event == "reveal") revealTurn();
        else if (event == "end") {
            endGame();
            resultsPath = entry.value("results", "");
        }
    }
    quizLoaded = true;
    if (game.phase == Phase::Slide) {
        // The picture is not in the journal, so it is made again from the quiz and the current
        // turn.
        makeTurnPicture();
        startTurnTimer(); // a turn whose time ran out while the server was down is revealed at once
    }
    return "";
}

void waitForQuiz(const GameSettings& settings) { waitingSettings = settings; }

std::string quizChosen(const std::string& given, bool fromLoopback, const std::string& bytes) {
    // The key is checked before the bytes are opened, so nobody else can have a quiz read.
    if (!fromLoopback || !sameKey(given, key)) return "only the teacher's screen can choose the quiz";
    if (quizLoaded) return "a quiz is already being played; start lumora-class again for another";
    ClassQuiz chosen;
    std::string why = openClassQuiz(std::vector<uint8_t>(bytes.begin(), bytes.end()), chosen);
    if (!why.empty()) return why;
    const char* home = std::getenv("HOME");
    // A quiz sent by the page comes without a folder, so the results go to the home folder, or to
    // the current one when HOME is unset or empty.
    PlayPlace where{home && home[0] ? home : ".", "class-quiz"};
    why = playQuiz(chosen, waitingSettings, where);
    if (!why.empty()) return why;
    std::printf("Lumora class game: %s\n", shownText(codePageToUtf8(quiz.title)).c_str());
    printHowToJoin();
    // Moves teachers' screens that are already connected from "choose" to the lobby, where there
    // is no picture to send.
    tellTeachers(teacherView(false));
    return "";
}
