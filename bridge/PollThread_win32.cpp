#include <windows.h>

#include "bridge/PollThread.h"
#include "util/text/WideCast.h"

namespace orv {
namespace {

DWORD WINAPI pollThreadEntry(void* self) {
  static_cast<PollThread*>(self)->runFromEntry();
  return 0;
}

// Waits for the handle while delivering the messages that other threads send
// to this one, so that a thread blocked in SendMessage to us can go on and
// end. Posted messages stay queued. True when the handle was signalled.
bool waitServingSentMessages(HANDLE handle, DWORD timeoutMilliseconds) {
  const DWORD started = GetTickCount();
  for (;;) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const DWORD elapsed = GetTickCount() - started;
    const DWORD remaining = elapsed >= timeoutMilliseconds ? 0 : timeoutMilliseconds - elapsed;
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, remaining, QS_SENDMESSAGE);
    if (result == WAIT_OBJECT_0) return true;
    if (result != WAIT_OBJECT_0 + 1 || remaining == 0) return false;
  }
}

}  // namespace

bool PollThread::start(std::function<void()> pass) {
  if (running_) return true;
  const std::u16string name = quitEventName(GetCurrentProcessId());
  HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, text::wide(name));
  if (!quit) return false;
  pass_ = std::move(pass);
  quitEvent_ = quit;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, &pollThreadEntry, this, 0, &id);
  if (!thread) {
    CloseHandle(quit);
    quitEvent_ = nullptr;
    return false;
  }
  thread_ = thread;
  threadId_ = id;
  running_ = true;
  terminated_ = false;
  return true;
}

void PollThread::runFromEntry() {
  HANDLE quit = static_cast<HANDLE>(quitEvent_);
  // The quit signal is tested without waiting before each pass; the pause
  // between passes is a wait on it, so a stop is seen at once.
  while (WaitForSingleObject(quit, 0) != WAIT_OBJECT_0) {
    pass_();
    WaitForSingleObject(quit, kPeriodMilliseconds);
  }
}

void PollThread::stop(std::uint32_t timeoutMilliseconds) {
  if (quitEvent_) SetEvent(static_cast<HANDLE>(quitEvent_));
  if (thread_) {
    HANDLE thread = static_cast<HANDLE>(thread_);
    // A pass that stops its own thread cannot wait for itself.
    if (threadId_ != GetCurrentThreadId() &&
        !waitServingSentMessages(thread, timeoutMilliseconds)) {
      DWORD exitCode = 0;
      GetExitCodeThread(thread, &exitCode);
      TerminateThread(thread, exitCode);
      terminated_ = true;
    }
    CloseHandle(thread);
    thread_ = nullptr;
    threadId_ = 0;
  }
  if (quitEvent_) {
    CloseHandle(static_cast<HANDLE>(quitEvent_));
    quitEvent_ = nullptr;
  }
  running_ = false;
}

}  // namespace orv
