#include <windows.h>

#include <gtest/gtest.h>

#include "modules/timer/TimerModule.h"
#include "tests/native/modules/LetTimePass.h"
#include "tests/native/modules/ModuleFixture.h"

namespace orv {
namespace {

using namespace orv::testing;
using namespace std::chrono_literals;

// A player that notes the thread of every request it gets.
class ThreadNotingPlayer : public MoviePlayer {
 public:
  bool hasPlayer() const override { return true; }
  bool setVariable(const std::u16string&, const std::u16string&) override {
    threads.push_back(GetCurrentThreadId());
    return true;
  }
  void callFunction(const std::u16string&) override { threads.push_back(GetCurrentThreadId()); }
  std::vector<DWORD> threads;
};

class TimerThread : public ModuleFixture {
 protected:
  TimerThread() { use(module); }
  TimerModule module{app.registry()};
};

TEST_F(TimerThread, EventsAreRaisedOnTheUiThread) {
  ThreadNotingPlayer player;
  FormLink link(mainForm.form, u"noted", false, player);
  app.registry().removeForm(0);
  app.registry().addForm(0, &link);
  call(u"orv.Application.Timer.start", {u"1", u"5", u"true"});
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (player.threads.size() < 6 && std::chrono::steady_clock::now() < deadline) {
    letTimePass(5ms);
  }
  module.shutdown();
  ASSERT_GE(player.threads.size(), 6u);
  for (DWORD thread : player.threads) EXPECT_EQ(thread, GetCurrentThreadId());
}

}  // namespace
}  // namespace orv
