// The poll thread: it ticks every module about every 40 ms once polling is
// enabled, and it ends promptly, even while a tick waits on the UI thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/win32/plugins/PluginTestSupport.h"
#include "util/text/Number.h"

namespace orv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::int64_t ticksOf(const ModuleRegistry& registry) {
  return text::parseInt(callModule(registry, u"orv.Extensions.Alpha", u"ticks"));
}

class PollThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    copyLibrary(builtLibrary("alpha"), folder.path(), "alpha.ovd");
    ASSERT_TRUE(registry.loadModuleDirectory(folder.path().u16string()));
  }

  // How long stopPollThread() took.
  std::chrono::milliseconds timeStop() {
    const auto started = Clock::now();
    registry.stopPollThread();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  }

  ScratchFolder folder;
  ModuleRegistry registry;
};

TEST_F(PollThreadTest, TicksAboutEvery40MillisecondsOnlyOncePollingIsEnabled) {
  EXPECT_TRUE(registry.isPollThreadRunning());
  EXPECT_TRUE(quitEventExists());
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(ticksOf(registry), 0);

  registry.enablePolling({{1024, 768, 32, 0}, {800, 600, 16, 60}});
  std::this_thread::sleep_for(100ms);
  const std::int64_t before = ticksOf(registry);
  std::this_thread::sleep_for(400ms);
  const std::int64_t during = ticksOf(registry) - before;

  // 400 ms hold about ten passes; a loop that does not pause would tick
  // thousands of times, a stalled one not at all.
  EXPECT_GE(during, 3);
  EXPECT_LE(during, 15);
  // The module reads the display modes the registry keeps.
  EXPECT_EQ(callModule(registry, u"orv.Extensions.Alpha", u"modes"), u"2");
}

TEST_F(PollThreadTest, StoppingEndsTheThreadWithinAPassAndClosesTheQuitEvent) {
  registry.enablePolling({});
  std::this_thread::sleep_for(100ms);

  EXPECT_LT(timeStop(), 1000ms);
  EXPECT_FALSE(registry.pollThread().wasTerminated());
  EXPECT_FALSE(registry.isPollThreadRunning());
  EXPECT_FALSE(quitEventExists());

  const std::int64_t after = ticksOf(registry);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(ticksOf(registry), after);
  registry.stopPollThread();  // a second stop finds nothing to do
}

int sentMessages = 0;

LRESULT CALLBACK countSentMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ++sentMessages;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(PollThreadTest, StoppingServesATickThatWaitsInSendMessageToTheUiThread) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = &countSentMessages;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"OrvPollThreadTarget";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(L"OrvPollThreadTarget", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  sentMessages = 0;
  callModule(registry, u"orv.Extensions.Alpha", u"target",
             {text::formatInt(reinterpret_cast<std::intptr_t>(window))});

  registry.enablePolling({});
  // This thread serves no messages meanwhile, so the tick is now blocked in
  // SendMessage to it.
  std::this_thread::sleep_for(300ms);

  EXPECT_LT(timeStop(), 2000ms);
  EXPECT_FALSE(registry.pollThread().wasTerminated());
  EXPECT_GE(sentMessages, 2);
  DestroyWindow(window);
}

TEST(PollThreadForcedEnd, AThreadThatDoesNotEndInTimeIsTerminated) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  PollThread thread;
  ASSERT_TRUE(thread.start([never] { WaitForSingleObject(never, INFINITE); }));
  std::this_thread::sleep_for(50ms);

  thread.stop(200);

  EXPECT_TRUE(thread.wasTerminated());
  EXPECT_FALSE(thread.isRunning());
  EXPECT_FALSE(quitEventExists());
  CloseHandle(never);
}

}  // namespace
}  // namespace orv::testing
