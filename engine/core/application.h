// The running program as the game sees it: asking it to quit, and facts about it.
// Main thread only (the quit flag may also be raised by a signal handler).
#pragma once

namespace sky {

class Application {
 public:
  // Ends the run at the end of the current frame.
  static void Quit();
  static bool quitRequested();
  // Called from a signal handler: only sets the flag.
  static void QuitFromSignal();
  static void ResetQuit();
  static const char* identifier() { return "com.skyline.city"; }
};

}  // namespace sky
