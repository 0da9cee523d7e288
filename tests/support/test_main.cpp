// The main of every test executable: GoogleTest with the log guard installed.
#include <gtest/gtest.h>

#include "tests/support/log_guard.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  sky::test::InstallLogGuard();
  return RUN_ALL_TESTS();
}
