/*
 * Queues the values to be pushed and writes them as one Push action just before the next action
 * that is not a push. The methods that hand work to the assembler flush first, so actions come out
 * in the order they were asked for. A caller whose code ends on a push has to call flush() itself,
 * or the value stays queued.
 */
#include "tools/as2c/compiler/Emitter.h"

#include <cmath>
#include <limits>

#include "util/text/Utf8.h"

namespace orv::as2c {

void Emitter::pushString(const std::string& utf8) {
  std::u16string text = text::utf8ToUtf16(utf8);
  if (auto index = pool_.indexOf(text)) {
    pending_.push_back(actions::PushItem::constant(*index));
  } else {
    pending_.push_back(actions::PushItem(std::move(text)));
  }
}

void Emitter::pushNumber(double value) {
  // Whole numbers travel as 32-bit integers (shorter, and what the player
  // keeps them as); -0 must stay a double to keep its sign.
  bool whole = std::isfinite(value) && value == std::floor(value) &&
               value >= std::numeric_limits<std::int32_t>::min() &&
               value <= std::numeric_limits<std::int32_t>::max() &&
               !(value == 0 && std::signbit(value));
  if (whole) {
    // The range test comes before this cast, so it cannot overflow: 2147483647 goes out as an
    // integer, 2147483648 as a double.
    pending_.push_back(actions::PushItem(static_cast<std::int32_t>(value)));
  } else {
    pending_.push_back(actions::PushItem(value));
  }
}

void Emitter::flush() {
  if (pending_.empty()) return;
  assembler_.push(pending_);
  pending_.clear();
}

void Emitter::op(actions::ActionCode code) {
  flush();
  assembler_.op(code);
}

// The flush matters for pushRegister(): a queued read of this register must run before the store,
// or it would yield the new value.
void Emitter::storeRegister(std::uint8_t reg) {
  flush();
  assembler_.storeRegister(reg);
}

// Pushes queued before the label belong to the path that falls into it; written after it, they
// would also run for code that jumps here.
void Emitter::bind(actions::Label label) {
  flush();
  assembler_.bind(label);
}

void Emitter::jump(actions::Label target) {
  flush();
  assembler_.jump(target);
}

void Emitter::branchIfTrue(actions::Label target) {
  flush();
  assembler_.branchIfTrue(target);
}

// The flush happens once, on this call. After more pushes, call raw() again instead of keeping the
// reference, or the order is lost.
actions::ActionAssembler& Emitter::raw() {
  flush();
  return assembler_;
}

}  // namespace orv::as2c
