#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// The registry's background thread: it runs one pass about every 40 ms until
// it is stopped. It ends at the quit signal, waiting out at most the pass
// that is running. One implementation per platform (PollThread_win32.cpp,
// PollThread_posix.cpp).
class PollThread {
 public:
  static constexpr std::uint32_t kPeriodMilliseconds = 40;
  // How long stop() waits before it ends the thread by force.
  static constexpr std::uint32_t kStopTimeoutMilliseconds = 10'000;

  PollThread() = default;
  PollThread(const PollThread&) = delete;
  PollThread& operator=(const PollThread&) = delete;
  ~PollThread() { stop(); }

  // Starts the thread unless it runs already; true when it runs.
  bool start(std::function<void()> pass);

  // Signals the quit event and waits for the thread; when it has not ended
  // within the timeout (10 s unless given) it is terminated. On Windows the
  // wait still delivers messages sent to the calling thread, so a pass that
  // is inside a synchronous SendMessage to the UI thread can finish.
  // Harmless when no thread runs.
  void stop(std::uint32_t timeoutMilliseconds = kStopTimeoutMilliseconds);

  bool isRunning() const { return running_; }
  // True when the last stop() had to end the thread by force.
  bool wasTerminated() const { return terminated_; }

  // The name of the quit event of this process: the fixed name followed by
  // the process id, so that another running application does not share it
  // (a manual-reset event signalled by one process would stop the poll
  // thread of every other).
  static std::u16string quitEventName(std::uint32_t processId);

 // The thread's loop; called by the platform's thread entry only.
  void runFromEntry();

 private:

  std::function<void()> pass_;
  bool running_ = false;
  bool terminated_ = false;
  // The platform's handles: thread, thread id and quit event on Windows.
  void* thread_ = nullptr;
  void* quitEvent_ = nullptr;
  std::uint32_t threadId_ = 0;
  std::atomic<bool> quit_{false};
};

}  // namespace orv
