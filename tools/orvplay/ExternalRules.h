#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv::orvplay {

// Answers for ExternalInterface calls, from a small text file: one rule a
// line, the function's name, white space, and the reply XML the host gives
// ("getName <string>orv</string>"). Empty lines and lines starting with "#"
// are skipped; a name without a reply answers with no value.
class ExternalRules {
 public:
  // False with a message naming the line when the file cannot be read.
  bool load(const std::string& path, std::string& error);
  bool parse(std::string_view text, std::string& error);
  // The reply to one request XML: the rule for the invoked name, or an empty
  // reply (undefined to the movie) when no rule names it.
  std::u16string answer(std::u16string_view requestXml) const;

 private:
  std::map<std::u16string, std::u16string> replies_;
};

// The name attribute of an <invoke> request, if it has one.
std::optional<std::u16string> invokedName(std::u16string_view requestXml);

}  // namespace orv::orvplay
