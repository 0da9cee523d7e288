/*
 * Keeps one process-wide quit flag.
 */
#include "engine/core/application.h"

#include <csignal>

#include "engine/core/log.h"

namespace sky {

namespace {
// This type can be written from a signal handler, where logging would not be allowed.
volatile std::sig_atomic_t g_quit = 0;
}

void Application::Quit() {
  if (!g_quit) log::Info("quit requested");
  g_quit = 1;
}
bool Application::quitRequested() { return g_quit != 0; }
void Application::QuitFromSignal() { g_quit = 1; }
void Application::ResetQuit() { g_quit = 0; }

}  // namespace sky
