#include "modules/timer/UiThreadRelay.h"

#include <mutex>

namespace orv::ui_relay {
namespace {

std::recursive_mutex relayMutex;
Handler relayHandler = nullptr;

}  // namespace

bool open(Handler handler) {
  std::lock_guard lock(relayMutex);
  relayHandler = handler;
  return true;
}

void close() {
  std::lock_guard lock(relayMutex);
  relayHandler = nullptr;
}

void deliver(std::uint32_t value) {
  std::lock_guard lock(relayMutex);
  if (relayHandler) relayHandler(value);
}

Section::Section() { relayMutex.lock(); }
Section::~Section() { relayMutex.unlock(); }

}  // namespace orv::ui_relay
