#include "player/swf/ActionCodes.h"

namespace swf {

const char* actionName(std::uint8_t code) {
  switch (static_cast<ActionCode>(code)) {
#define ORV_ACTION_NAME(name) \
  case ActionCode::name:      \
    return #name;
    ORV_ACTION_NAME(End) ORV_ACTION_NAME(NextFrame) ORV_ACTION_NAME(PreviousFrame)
    ORV_ACTION_NAME(Play) ORV_ACTION_NAME(Stop) ORV_ACTION_NAME(ToggleQuality)
    ORV_ACTION_NAME(StopSounds) ORV_ACTION_NAME(GotoFrame) ORV_ACTION_NAME(GetURL)
    ORV_ACTION_NAME(WaitForFrame) ORV_ACTION_NAME(SetTarget) ORV_ACTION_NAME(GoToLabel)
    ORV_ACTION_NAME(Add) ORV_ACTION_NAME(Subtract) ORV_ACTION_NAME(Multiply)
    ORV_ACTION_NAME(Divide) ORV_ACTION_NAME(Equals) ORV_ACTION_NAME(Less) ORV_ACTION_NAME(And)
    ORV_ACTION_NAME(Or) ORV_ACTION_NAME(Not) ORV_ACTION_NAME(StringEquals)
    ORV_ACTION_NAME(StringLength) ORV_ACTION_NAME(StringExtract) ORV_ACTION_NAME(Pop)
    ORV_ACTION_NAME(ToInteger) ORV_ACTION_NAME(GetVariable) ORV_ACTION_NAME(SetVariable)
    ORV_ACTION_NAME(SetTarget2) ORV_ACTION_NAME(StringAdd) ORV_ACTION_NAME(GetProperty)
    ORV_ACTION_NAME(SetProperty) ORV_ACTION_NAME(CloneSprite) ORV_ACTION_NAME(RemoveSprite)
    ORV_ACTION_NAME(Trace) ORV_ACTION_NAME(StartDrag) ORV_ACTION_NAME(EndDrag)
    ORV_ACTION_NAME(StringLess) ORV_ACTION_NAME(RandomNumber) ORV_ACTION_NAME(MBStringLength)
    ORV_ACTION_NAME(CharToAscii) ORV_ACTION_NAME(AsciiToChar) ORV_ACTION_NAME(GetTime)
    ORV_ACTION_NAME(MBStringExtract) ORV_ACTION_NAME(MBCharToAscii)
    ORV_ACTION_NAME(MBAsciiToChar) ORV_ACTION_NAME(WaitForFrame2) ORV_ACTION_NAME(Push)
    ORV_ACTION_NAME(Jump) ORV_ACTION_NAME(GetURL2) ORV_ACTION_NAME(If) ORV_ACTION_NAME(Call)
    ORV_ACTION_NAME(GotoFrame2) ORV_ACTION_NAME(Delete) ORV_ACTION_NAME(Delete2)
    ORV_ACTION_NAME(DefineLocal) ORV_ACTION_NAME(CallFunction) ORV_ACTION_NAME(Return)
    ORV_ACTION_NAME(Modulo) ORV_ACTION_NAME(NewObject) ORV_ACTION_NAME(DefineLocal2)
    ORV_ACTION_NAME(InitArray) ORV_ACTION_NAME(InitObject) ORV_ACTION_NAME(TypeOf)
    ORV_ACTION_NAME(TargetPath) ORV_ACTION_NAME(Enumerate) ORV_ACTION_NAME(Add2)
    ORV_ACTION_NAME(Less2) ORV_ACTION_NAME(Equals2) ORV_ACTION_NAME(ToNumber)
    ORV_ACTION_NAME(ToString) ORV_ACTION_NAME(PushDuplicate) ORV_ACTION_NAME(StackSwap)
    ORV_ACTION_NAME(GetMember) ORV_ACTION_NAME(SetMember) ORV_ACTION_NAME(Increment)
    ORV_ACTION_NAME(Decrement) ORV_ACTION_NAME(CallMethod) ORV_ACTION_NAME(NewMethod)
    ORV_ACTION_NAME(BitAnd) ORV_ACTION_NAME(BitOr) ORV_ACTION_NAME(BitXor)
    ORV_ACTION_NAME(BitLShift) ORV_ACTION_NAME(BitRShift) ORV_ACTION_NAME(BitURShift)
    ORV_ACTION_NAME(StoreRegister) ORV_ACTION_NAME(ConstantPool) ORV_ACTION_NAME(With)
    ORV_ACTION_NAME(DefineFunction) ORV_ACTION_NAME(InstanceOf) ORV_ACTION_NAME(Enumerate2)
    ORV_ACTION_NAME(StrictEquals) ORV_ACTION_NAME(Greater) ORV_ACTION_NAME(StringGreater)
    ORV_ACTION_NAME(Throw) ORV_ACTION_NAME(CastOp) ORV_ACTION_NAME(ImplementsOp)
    ORV_ACTION_NAME(Extends) ORV_ACTION_NAME(DefineFunction2) ORV_ACTION_NAME(Try)
#undef ORV_ACTION_NAME
  }
  return nullptr;
}

}  // namespace swf
