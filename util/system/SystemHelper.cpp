#include "util/system/SystemHelper.h"

#include <utility>

#include "util/text/Latin1.h"

namespace orv {

SystemHelper& SystemHelper::instance() {
  static SystemHelper helper;
  return helper;
}

void SystemHelper::setMessageBoxResponder(MessageBoxResponder responder) {
  responder_ = std::move(responder);
}

std::optional<std::string> SystemHelper::toByteText(std::u16string_view text) {
  return text::toByteText(text);
}

std::u16string SystemHelper::toWideText(std::string_view bytes) {
  return text::toWideText(bytes);
}

}  // namespace orv
