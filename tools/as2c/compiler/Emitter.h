#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/swf/ActionAssembler.h"
#include "tools/as2c/compiler/StringPool.h"

namespace orv::as2c {

// A thin layer over the action assembler: consecutive pushes are merged into
// one Push action, and strings go through the constant pool.
class Emitter {
 public:
  Emitter(swf::ActionAssembler& assembler, StringPool& pool)
      : assembler_(assembler), pool_(pool) {}

  int swfVersion() const { return assembler_.swfVersion(); }

  void pushString(const std::string& utf8);
  void pushNumber(double value);
  void pushBool(bool value) { pending_.push_back(swf::PushItem(value)); }
  void pushNull() { pending_.push_back(swf::PushItem::null()); }
  void pushUndefined() { pending_.push_back(swf::PushItem::undefined()); }
  void pushRegister(std::uint8_t reg) { pending_.push_back(swf::PushItem::reg(reg)); }

  void op(swf::ActionCode code);
  void storeRegister(std::uint8_t reg);

  swf::Label newLabel() { return assembler_.newLabel(); }
  void bind(swf::Label label);
  void jump(swf::Label target);
  void branchIfTrue(swf::Label target);

  // Every other assembler call goes through here, after pending pushes.
  swf::ActionAssembler& raw();
  // Writes out pending pushes; a nested block's body ends with this.
  void flush();

 private:

  swf::ActionAssembler& assembler_;
  StringPool& pool_;
  std::vector<swf::PushItem> pending_;
};

}  // namespace orv::as2c
