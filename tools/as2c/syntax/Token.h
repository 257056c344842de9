#pragma once

#include <string>

#include "tools/as2c/syntax/SourcePosition.h"

namespace orv::as2c {

enum class TokenKind {
  End,         // end of the main file
  Word,        // identifiers and keywords alike; the parser tells them apart
  Number,
  String,      // text holds the value with its escapes resolved (UTF-8)
  Punctuator,  // text holds the operator or bracket, e.g. ">>>="
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  double number = 0;
  SourcePosition position;
  // A line break stood between this token and the one before it; this is
  // what lets a statement end without a semicolon.
  bool newlineBefore = false;

  bool is(TokenKind k, const char* t) const { return kind == k && text == t; }
  bool isPunctuator(const char* t) const { return is(TokenKind::Punctuator, t); }
  bool isWord(const char* t) const { return is(TokenKind::Word, t); }
};

// How a token reads in a message: 'foo', "text", or "end of file".
std::string describe(const Token& token);

}  // namespace orv::as2c
