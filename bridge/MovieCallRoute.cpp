/*
 * Turns a movie call into one of two player requests: an XML invoke text or a value for a single
 * movie variable. callMovie packs name and pieces into one string on either route, while
 * callMovieFunction passes the pieces as separate arguments only on the ActionScript 3 route and
 * otherwise packs them the same way.
 */
#include "bridge/MovieCallRoute.h"

#include "bridge/TextHelpers.h"
#include "bridge/WireFormat.h"

namespace orv {

using bridge::kCallSeparator;

bool MovieCallRoute::callMovie(const std::u16string& name, const std::u16string& text,
                               const std::u16string& separator) {
  // With name "f", text "a|b" and separator "|", both routes carry f!}}v{}!a!}}v{}!b.
  const std::u16string joined =
      bridge::joinText(bridge::splitText(text, separator), kCallSeparator);
  if (actionScript3_ && name != bridge::kDispatchEventFunction) {
    std::u16string invoke = u"<invoke name=\"";
    invoke.append(bridge::kActionScript3Callback)
        .append(u"\"><arguments><string>")
        .append(name)
        .append(kCallSeparator)
        .append(joined)
        .append(u"</string></arguments></invoke>");
    return sendInvokeRequest(invoke);
  }
  return setCallFunctionVariable(name, joined);
}

void MovieCallRoute::callMovieFunction(const std::u16string& name, const std::u16string& text,
                                       const std::u16string& separator) {
  if (!actionScript3_) {
    setCallFunctionVariable(name,
                            bridge::joinText(bridge::splitText(text, separator), kCallSeparator));
    return;
  }
  std::u16string invoke = u"<invoke name=\"";
  invoke.append(name).append(u"\" returntype=\"xml\"><arguments>");
  // An empty text still splits into one empty piece, so the function gets one empty string
  // argument, not none.
  for (const std::u16string& piece : bridge::splitText(text, separator)) {
    invoke.append(bridge::kStringOpen).append(piece).append(bridge::kStringClose);
  }
  invoke.append(u"</arguments></invoke>");
  sendInvokeRequest(invoke);
}

bool MovieCallRoute::sendInvokeRequest(const std::u16string& invoke) {
  // The reply is never read, so a form without a player loses nothing but
  // the call itself.
  if (player_.hasPlayer()) player_.callFunction(invoke);
  // True even without a player, so callMovie's result reflects the player's answer only on the
  // variable route.
  return true;
}

bool MovieCallRoute::setCallFunctionVariable(const std::u16string& name,
                                             const std::u16string& joined) {
  std::u16string value = name;
  value.append(kCallSeparator).append(joined);
  return player_.setVariable(std::u16string(bridge::kCallFunctionVariable), value);
}

}  // namespace orv
