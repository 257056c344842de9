#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "tools/as2c/syntax/SourceSet.h"
#include "tools/as2c/syntax/Token.h"

namespace orv::as2c {

// Turns source text into tokens. `#include "file"` is handled here: the named
// file (relative to the including file) is read through the SourceSet and its
// tokens take the directive's place, so the parser never sees it.
class Lexer {
 public:
  Lexer(SourceSet& sources, std::uint32_t file);

  const Token& peek(std::size_t ahead = 0);
  Token next();

 private:
  struct Cursor {
    std::uint32_t file;
    std::size_t offset = 0;
    std::uint32_t line = 1;
    std::uint32_t column = 1;
  };

  Token scan();
  bool skipSpaceAndComments(bool& newline);
  void directive(const SourcePosition& at);
  void include(const SourcePosition& at);
  Token word(Token token);
  Token number(Token token);
  Token string(Token token, char quote);
  Token punctuator(Token token);
  std::uint32_t hexDigits(int count, const SourcePosition& at);

  char current() const;
  char at(std::size_t ahead) const;
  bool atEnd() const;
  void advance(std::size_t count = 1);
  SourcePosition here() const;
  const std::string& text() const;

  SourceSet& sources_;
  std::vector<Cursor> stack_;
  std::deque<Token> lookahead_;
  bool pendingNewline_ = false;
};

}  // namespace orv::as2c
