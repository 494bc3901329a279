// The signals that end a program by default when they come from outside it
// (a terminal, a session, kill): each program catches them all, to put back
// what it changed (the terminal, temporary files) before it ends with the
// signal's status. Faults (SIGSEGV and the like) are left to their default
// and to the sanitizers; SIGPIPE is each program's own choice.
#pragma once

#include <csignal>

namespace shared {

constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};

} // namespace shared
