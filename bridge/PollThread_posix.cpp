/*
 * Runs the poll loop on a std::thread ended by a flag that is tested before each pass. The pause
 * is a plain sleep, so stop() may also wait out the rest of it.
 */
#include <chrono>
#include <thread>

#include "bridge/PollThread.h"

namespace orv {

bool PollThread::start(std::function<void()> pass) {
  if (running_) return true;
  pass_ = std::move(pass);
  quit_ = false;
  terminated_ = false;
  thread_ = new std::thread([this] { runFromEntry(); });
  running_ = true;
  return true;
}

void PollThread::runFromEntry() {
  while (!quit_) {
    pass_();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMilliseconds));
  }
}

void PollThread::stop(std::uint32_t timeoutMilliseconds) {
  (void)timeoutMilliseconds;
  quit_ = true;
  if (auto* thread = static_cast<std::thread*>(thread_)) {
    // A thread cannot be ended by force here; it ends after its pass.
    if (thread->get_id() == std::this_thread::get_id()) {
      // A thread cannot join itself, and deleting a std::thread that is still joinable would
      // terminate the process.
      thread->detach();
    } else {
      thread->join();
    }
    delete thread;
    thread_ = nullptr;
  }
  running_ = false;
}

}  // namespace orv
