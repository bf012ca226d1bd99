#include "engine/app/quit_signal.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace engine {

namespace {

volatile std::sig_atomic_t g_quit = 0;

void onQuitSignal(int) { g_quit = 1; }

}  // namespace

void installQuitSignals() {
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESETHAND: the next one of the same signal takes its default action (ends the process).
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool quitSignalled() { return g_quit != 0; }

}  // namespace engine
