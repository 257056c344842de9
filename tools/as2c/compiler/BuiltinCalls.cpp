#include <cmath>
#include <iterator>

#include "tools/as2c/compiler/CodeGenerator.h"
#include "util/text/Utf8.h"

// The global functions of the language that are actions of their own rather
// than functions the player looks up (trace, getTimer, gotoAndStop, ...).

namespace orv::as2c {

using namespace ast;
using actions::ActionCode;

namespace {

struct Simple {
  const char* name;
  std::size_t arguments;
  ActionCode code;
  bool leavesValue;
};

// Calls that push their arguments in order and run one action.
constexpr Simple kSimple[] = {
    {"trace", 1, ActionCode::Trace, false},
    {"getTimer", 0, ActionCode::GetTime, true},
    {"random", 1, ActionCode::RandomNumber, true},
    {"int", 1, ActionCode::ToInteger, true},
    {"eval", 1, ActionCode::GetVariable, true},
    {"set", 2, ActionCode::SetVariable, false},
    {"play", 0, ActionCode::Play, false},
    {"stop", 0, ActionCode::Stop, false},
    {"nextFrame", 0, ActionCode::NextFrame, false},
    {"prevFrame", 0, ActionCode::PreviousFrame, false},
    {"stopAllSounds", 0, ActionCode::StopSounds, false},
    {"toggleHighQuality", 0, ActionCode::ToggleQuality, false},
    {"stopDrag", 0, ActionCode::EndDrag, false},
    {"targetPath", 1, ActionCode::TargetPath, true},
    {"removeMovieClip", 1, ActionCode::RemoveSprite, false},
    {"chr", 1, ActionCode::AsciiToChar, true},
    {"ord", 1, ActionCode::CharToAscii, true},
    {"mbchr", 1, ActionCode::MBAsciiToChar, true},
    {"mbord", 1, ActionCode::MBCharToAscii, true},
    {"length", 1, ActionCode::StringLength, true},
    {"mblength", 1, ActionCode::MBStringLength, true},
    {"substring", 3, ActionCode::StringExtract, true},
    {"mbsubstring", 3, ActionCode::MBStringExtract, true},
};

const StringLiteral* stringLiteral(const Expression& e) { return e.as<StringLiteral>(); }

// The numbers GetProperty and SetProperty use for a clip's properties.
constexpr const char* kClipProperties[] = {
    "_x",         "_y",          "_xscale",    "_yscale",   "_currentframe", "_totalframes",
    "_alpha",     "_visible",    "_width",     "_height",   "_rotation",     "_target",
    "_framesloaded", "_name",    "_droptarget", "_url",     "_highquality",  "_focusrect",
    "_soundbuftime", "_quality", "_xmouse",    "_ymouse"};

int clipPropertyIndex(const Expression& e, SourcePosition at) {
  if (auto id = e.as<Identifier>()) {
    for (int i = 0; i < static_cast<int>(std::size(kClipProperties)); ++i) {
      if (id->name == kClipProperties[i]) return i;
    }
  }
  throw CompileError(at, "expected a clip property such as _x or _alpha");
}

std::uint8_t sendMethod(const CallExpression& c, std::size_t index, SourcePosition at) {
  if (c.arguments.size() <= index) return actions::geturl2::MethodNone;
  auto s = stringLiteral(*c.arguments[index]);
  std::string m = s ? s->value : "";
  if (m == "GET" || m == "get") return actions::geturl2::MethodGet;
  if (m == "POST" || m == "post") return actions::geturl2::MethodPost;
  throw CompileError(at, "expected \"GET\" or \"POST\" as the send method");
}

}  // namespace

bool CodeGenerator::builtinCall(const std::string& name, const CallExpression& c,
                                SourcePosition at, bool wanted) {
  const auto& args = c.arguments;
  auto expectCount = [&](std::size_t low, std::size_t high) {
    if (args.size() < low || args.size() > high) {
      std::string count = low == high ? std::to_string(low)
                                      : std::to_string(low) + " to " + std::to_string(high);
      throw CompileError(at, "'" + name + "' takes " + count + " argument" +
                                 (low == 1 && high == 1 ? "" : "s"));
    }
  };
  auto finish = [&](bool leavesValue) {
    if (leavesValue && !wanted) out_.op(ActionCode::Pop);
    if (!leavesValue && wanted) out_.pushUndefined();
  };

  for (const auto& s : kSimple) {
    if (name != s.name) continue;
    expectCount(s.arguments, s.arguments);
    for (const auto& a : args) expression(*a);
    out_.op(s.code);
    finish(s.leavesValue);
    return true;
  }

  if (name == "gotoAndPlay" || name == "gotoAndStop") {
    expectCount(1, 1);
    bool play = name == "gotoAndPlay";
    const Expression& frame = *args[0];
    auto number = frame.as<NumberLiteral>();
    if (number && number->value >= 1 && number->value <= 65536 &&
        number->value == std::floor(number->value)) {
      out_.raw().gotoFrame(static_cast<std::uint16_t>(number->value - 1));
    } else if (auto label = stringLiteral(frame)) {
      out_.raw().gotoLabel(text::utf8ToUtf16(label->value));
    } else {
      expression(frame);
      out_.raw().gotoFrame2(play);
      finish(false);
      return true;
    }
    if (play) out_.op(ActionCode::Play);
    finish(false);
    return true;
  }

  if (name == "getURL") {
    expectCount(1, 3);
    auto url = stringLiteral(*args[0]);
    auto target = args.size() > 1 ? stringLiteral(*args[1]) : nullptr;
    if (url && args.size() <= 2 && (args.size() == 1 || target)) {
      out_.raw().getURL(text::utf8ToUtf16(url->value),
                        text::utf8ToUtf16(target ? target->value : ""));
    } else {
      expression(*args[0]);
      if (args.size() > 1) {
        expression(*args[1]);
      } else {
        out_.pushString("");
      }
      out_.raw().getURL2(sendMethod(c, 2, at));
    }
    finish(false);
    return true;
  }

  if (name == "fscommand") {
    expectCount(1, 2);
    auto command = stringLiteral(*args[0]);
    auto parameters = args.size() > 1 ? stringLiteral(*args[1]) : nullptr;
    if (command && (args.size() == 1 || parameters)) {
      out_.raw().getURL(text::utf8ToUtf16("FSCommand:" + command->value),
                        text::utf8ToUtf16(parameters ? parameters->value : ""));
    } else {
      out_.pushString("FSCommand:");
      expression(*args[0]);
      out_.op(ActionCode::StringAdd);
      if (args.size() > 1) {
        expression(*args[1]);
      } else {
        out_.pushString("");
      }
      out_.raw().getURL2(actions::geturl2::MethodNone);
    }
    finish(false);
    return true;
  }

  // loadMovie(url, target), loadVariables(url, target) and the *Num forms,
  // whose second argument is a level number.
  struct Load {
    const char* name;
    bool level;
    std::uint8_t flags;
  };
  constexpr Load kLoads[] = {
      {"loadMovie", false, actions::geturl2::LoadTargetSprite},
      {"loadMovieNum", true, 0},
      {"loadVariables", false, actions::geturl2::LoadTargetSprite | actions::geturl2::LoadVariables},
      {"loadVariablesNum", true, actions::geturl2::LoadVariables},
  };
  auto pushLevel = [&](const Expression& level) {
    if (auto n = level.as<NumberLiteral>(); n && n->value >= 0 && n->value == std::floor(n->value)) {
      out_.pushString("_level" + std::to_string(static_cast<long long>(n->value)));
    } else {
      out_.pushString("_level");
      expression(level);
      out_.op(ActionCode::Add2);
    }
  };
  for (const auto& l : kLoads) {
    if (name != l.name) continue;
    expectCount(2, 3);
    expression(*args[0]);
    if (l.level) {
      pushLevel(*args[1]);
    } else {
      expression(*args[1]);
    }
    out_.raw().getURL2(static_cast<std::uint8_t>(l.flags | sendMethod(c, 2, at)));
    finish(false);
    return true;
  }
  if (name == "getProperty" || name == "setProperty") {
    bool set = name == "setProperty";
    expectCount(set ? 3 : 2, set ? 3 : 2);
    expression(*args[0]);
    out_.pushNumber(clipPropertyIndex(*args[1], args[1]->position));
    if (set) expression(*args[2]);
    out_.op(set ? ActionCode::SetProperty : ActionCode::GetProperty);
    finish(!set);
    return true;
  }
  if (name == "duplicateMovieClip") {
    // Script-made clips live from depth 16384 up, below which the timeline's own sit.
    expectCount(3, 3);
    expression(*args[0]);
    expression(*args[1]);
    expression(*args[2]);
    out_.pushNumber(16384);
    out_.op(ActionCode::Add2);
    out_.op(ActionCode::CloneSprite);
    finish(false);
    return true;
  }
  if (name == "unloadMovie" || name == "unloadMovieNum") {
    expectCount(1, 1);
    out_.pushString("");
    bool level = name == "unloadMovieNum";
    if (level) {
      pushLevel(*args[0]);
    } else {
      expression(*args[0]);
    }
    out_.raw().getURL2(level ? 0 : actions::geturl2::LoadTargetSprite);
    finish(false);
    return true;
  }
  return false;
}

}  // namespace orv::as2c
