// The poll thread on every platform: passes about every 40 ms until stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "bridge/PollThread.h"

namespace orv::testing {
namespace {

using namespace std::chrono_literals;

TEST(PollThread, RunsPassesUntilStoppedAndStopsOnlyOnce) {
  std::atomic<int> passes{0};
  PollThread thread;
  ASSERT_TRUE(thread.start([&passes] { ++passes; }));
  EXPECT_TRUE(thread.start([] {}));  // already running: the first pass stays
  std::this_thread::sleep_for(400ms);

  thread.stop();
  const int counted = passes;
  EXPECT_GE(counted, 3);
  EXPECT_LE(counted, 15);
  EXPECT_FALSE(thread.isRunning());
  EXPECT_FALSE(thread.wasTerminated());

  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(passes, counted);
  thread.stop();
}

}  // namespace
}  // namespace orv::testing
