#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/swf/ActionAssembler.h"
#include "tools/as2c/compiler/StringPool.h"

namespace orv::as2c {

// The action assembler's namespace, under one name for the whole compiler.
namespace actions = ::swf;

// A thin layer over the action assembler: consecutive pushes are merged into
// one Push action, and strings go through the constant pool.
class Emitter {
 public:
  Emitter(actions::ActionAssembler& assembler, StringPool& pool)
      : assembler_(assembler), pool_(pool) {}

  int swfVersion() const { return assembler_.swfVersion(); }

  void pushString(const std::string& utf8);
  void pushNumber(double value);
  void pushBool(bool value) { pending_.push_back(actions::PushItem(value)); }
  void pushNull() { pending_.push_back(actions::PushItem::null()); }
  void pushUndefined() { pending_.push_back(actions::PushItem::undefined()); }
  void pushRegister(std::uint8_t reg) { pending_.push_back(actions::PushItem::reg(reg)); }

  void op(actions::ActionCode code);
  void storeRegister(std::uint8_t reg);

  actions::Label newLabel() { return assembler_.newLabel(); }
  void bind(actions::Label label);
  void jump(actions::Label target);
  void branchIfTrue(actions::Label target);

  // Every other assembler call goes through here, after pending pushes.
  actions::ActionAssembler& raw();
  // Writes out pending pushes; a nested block's body ends with this.
  void flush();

 private:

  actions::ActionAssembler& assembler_;
  StringPool& pool_;
  std::vector<actions::PushItem> pending_;
};

}  // namespace orv::as2c
