// `skyline prefs ...`: look at and change the preference store from the command line,
// without starting the game. Main thread only.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the words after `skyline prefs` against the store in `dataDir`:
//   list                        every key, one a line: KEY TYPE VALUE (strings as JSON
//                               strings; a key with spaces, quotes or control characters
//                               is written as a JSON string too)
//   get KEY                     the value alone (strings as stored, not quoted)
//   set KEY int|float|string VALUE
//   set KEY VALUE               the stored key's type, else inferred: a whole number is
//                               an int, else a finite number a float, else a string
//   delete KEY                  also fine when the key is absent
// Exit codes: 0 done; 1 no such key, the store could not be read, or a change was not
// kept on disk (a read-only, full, busy or unusable store; the reason is printed);
// 2 bad usage or a value that does not fit its type (nothing is stored).
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);
