#pragma once

#include <orv/ArgList.h>

#include <string>
#include <string_view>

// The texts exchanged between a movie and the host: ExternalInterface
// requests and their replies, and the markers of host-to-movie calls.
namespace orv::bridge {

// The argument list of a request starts right after this marker; inside the
// request XML the player escapes it, so the escaped form is searched first.
inline constexpr std::u16string_view kArgumentMarker = u"<{vorn}>";
inline constexpr std::u16string_view kEscapedArgumentMarker = u"&lt;{vorn}&gt;";

// Separates the pieces of every host-to-movie call.
inline constexpr std::u16string_view kCallSeparator = u"!}}v{}!";

// The movie variable whose setter performs a host-to-movie call in
// ActionScript 2 movies, and the movie-side event dispatcher.
inline constexpr std::u16string_view kCallFunctionVariable = u"orv.__callFunction";
inline constexpr std::u16string_view kDispatchEventFunction = u"orv.__dispatchEvent";

// The callback that receives host calls in ActionScript 3 movies.
inline constexpr std::u16string_view kActionScript3Callback = u"ORVAS3EVENTCALLBACK";

inline constexpr std::u16string_view kStringOpen = u"<string>";
inline constexpr std::u16string_view kStringClose = u"</string>";

// The three parts of an ExternalInterface request, viewing the request text.
struct FlashCallRequest {
  std::u16string_view command;
  std::u16string_view formId;
  std::u16string_view argumentBlock;
};

// Takes the command (between the first two double quotes), the form id (the
// first <string> element) and the argument block (the next one) out of a
// request; whatever is missing is empty.
FlashCallRequest parseFlashCall(std::u16string_view request);

// "<string>" + result + "</string>".
std::u16string wrapReply(std::u16string_view encodedResult);

// Unescapes an argument block into its arguments. The movie side writes a
// comma as "@co@", a double quote as "@dq@" and an ampersand as "@amp@"; the
// player adds XML entities on top. No marker gives no arguments.
ArgList parseArgumentBlock(std::u16string_view block);

// The unescaping of one argument after the list is cut: the movie-side
// tokens and the player's entities, undone in a fixed order (the order
// decides what sequences such as "@q@c@q@" mean). Every token holds an '&',
// an '@' or a backslash.
void unescapeArgument(std::u16string& argument);

// Escapes a module's result for the reply: outer double quotes become
// "&quot;", inner ones "@q@" (unless the result is an array), markup
// characters become entities and backslashes are doubled.
std::u16string encodeResult(std::u16string_view text);
// The same, appended to a reply being built.
void appendEncodedResult(std::u16string& out, std::u16string_view text);

}  // namespace orv::bridge
