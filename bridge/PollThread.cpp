/*
 * Builds the quit event's name, such as "CommandThreadQuitEvent.1234" for process id 1234.
 */
#include "bridge/PollThread.h"

#include "util/text/Number.h"

namespace orv {

std::u16string PollThread::quitEventName(std::uint32_t processId) {
  return u"CommandThreadQuitEvent." + text::formatInt(processId);
}

}  // namespace orv
