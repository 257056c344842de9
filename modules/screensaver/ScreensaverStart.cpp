/*
 * Turns the command line of a screensaver into one action for the caller to carry out.
 * decideScreensaverStart reads the switch and, for a preview, has readWindow parse the handle; it
 * has no side effects. The settings message is a separate call.
 */
#include "modules/screensaver/ScreensaverStart.h"

#include <limits>
#include <optional>
#include <string_view>

#include "util/system/SystemHelper.h"

namespace orv {
namespace {

using Action = ScreensaverStart::Action;

// Folds ASCII letters only, which is enough for the switches.
char16_t lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

// A window handle written in decimal, as the system passes it; none for
// anything else, zero or a value out of range.
std::optional<std::uintptr_t> readWindow(std::u16string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uintptr_t value = 0;
  for (char16_t unit : digits) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    const std::uintptr_t digit = unit - u'0';
    // Tests before multiplying, so value never wraps. If the maximum were 255, value 25 with digit
    // 5 would pass (250 / 10 is 25) and with digit 6 fail (249 / 10 is 24).
    if (value > (std::numeric_limits<std::uintptr_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value == 0) return std::nullopt;
  return value;
}

}  // namespace

ScreensaverStart decideScreensaverStart(const std::vector<std::u16string>& arguments) {
  if (arguments.size() < 2) return {Action::Run};
  const std::u16string_view first = arguments[1];
  // An argument without a switch character, or with nothing after it, does not start the
  // screensaver.
  if (first.size() < 2 || (first[0] != u'/' && first[0] != u'-')) return {Action::ExitQuietly};
  const char16_t letter = lower(first[1]);
  // What follows the letter: nothing, or ":" and a window ("/c:1234").
  std::u16string_view rest = first.substr(2);
  if (!rest.empty() && rest.front() == u':') rest.remove_prefix(1);

  switch (letter) {
    case u's':
      // Only the first letter selects the case, so "/start" arrives here with the rest "tart" and
      // is refused.
      return rest.empty() ? ScreensaverStart{Action::Run} : ScreensaverStart{Action::ExitQuietly};
    case u'c':
      return {Action::ShowNoSettings};
    // The window may be attached, as in "/p:1234" or "/p1234", or follow as its own argument, as
    // in "/p 1234"; the attached form wins.
    case u'p': {
      const std::u16string_view window =
          !rest.empty() ? rest
                        : (arguments.size() > 2 ? std::u16string_view(arguments[2]) : u"");
      const std::optional<std::uintptr_t> handle = readWindow(window);
      if (!handle) return {Action::ExitQuietly};
      return {Action::Preview, *handle};
    }
    default:
      return {Action::ExitQuietly};
  }
}

void showNoSettingsMessage(const std::u16string& title) {
  SystemHelper::instance().messageBox(kNoSettingsText, title,
                                      box::kIconInformation | box::kButtonsOk);
}

}  // namespace orv
