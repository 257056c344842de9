#pragma once
// The action codes of SWF 4 to 8. A code of 0x80 or above is followed by a
// 16-bit payload length; the others stand alone.
#include <cstdint>

namespace swf {

enum class ActionCode : std::uint8_t {
  End = 0x00,
  // SWF 3
  NextFrame = 0x04,
  PreviousFrame = 0x05,
  Play = 0x06,
  Stop = 0x07,
  ToggleQuality = 0x08,
  StopSounds = 0x09,
  GotoFrame = 0x81,
  GetURL = 0x83,
  WaitForFrame = 0x8A,
  SetTarget = 0x8B,
  GoToLabel = 0x8C,
  // SWF 4
  Add = 0x0A,
  Subtract = 0x0B,
  Multiply = 0x0C,
  Divide = 0x0D,
  Equals = 0x0E,
  Less = 0x0F,
  And = 0x10,
  Or = 0x11,
  Not = 0x12,
  StringEquals = 0x13,
  StringLength = 0x14,
  StringExtract = 0x15,
  Pop = 0x17,
  ToInteger = 0x18,
  GetVariable = 0x1C,
  SetVariable = 0x1D,
  SetTarget2 = 0x20,
  StringAdd = 0x21,
  GetProperty = 0x22,
  SetProperty = 0x23,
  CloneSprite = 0x24,
  RemoveSprite = 0x25,
  Trace = 0x26,
  StartDrag = 0x27,
  EndDrag = 0x28,
  StringLess = 0x29,
  RandomNumber = 0x30,
  MBStringLength = 0x31,
  CharToAscii = 0x32,
  AsciiToChar = 0x33,
  GetTime = 0x34,
  MBStringExtract = 0x35,
  MBCharToAscii = 0x36,
  MBAsciiToChar = 0x37,
  WaitForFrame2 = 0x8D,
  Push = 0x96,
  Jump = 0x99,
  GetURL2 = 0x9A,
  If = 0x9D,
  Call = 0x9E,
  GotoFrame2 = 0x9F,
  // SWF 5
  Delete = 0x3A,
  Delete2 = 0x3B,
  DefineLocal = 0x3C,
  CallFunction = 0x3D,
  Return = 0x3E,
  Modulo = 0x3F,
  NewObject = 0x40,
  DefineLocal2 = 0x41,
  InitArray = 0x42,
  InitObject = 0x43,
  TypeOf = 0x44,
  TargetPath = 0x45,
  Enumerate = 0x46,
  Add2 = 0x47,
  Less2 = 0x48,
  Equals2 = 0x49,
  ToNumber = 0x4A,
  ToString = 0x4B,
  PushDuplicate = 0x4C,
  StackSwap = 0x4D,
  GetMember = 0x4E,
  SetMember = 0x4F,
  Increment = 0x50,
  Decrement = 0x51,
  CallMethod = 0x52,
  NewMethod = 0x53,
  BitAnd = 0x60,
  BitOr = 0x61,
  BitXor = 0x62,
  BitLShift = 0x63,
  BitRShift = 0x64,
  BitURShift = 0x65,
  StoreRegister = 0x87,
  ConstantPool = 0x88,
  With = 0x94,
  DefineFunction = 0x9B,
  // SWF 6
  InstanceOf = 0x54,
  Enumerate2 = 0x55,
  StrictEquals = 0x66,
  Greater = 0x67,
  StringGreater = 0x68,
  // SWF 7
  Throw = 0x2A,
  CastOp = 0x2B,
  ImplementsOp = 0x2C,
  Extends = 0x69,
  DefineFunction2 = 0x8E,
  Try = 0x8F,
};

// True when the action carries a length and a payload.
constexpr bool actionHasPayload(std::uint8_t code) { return code >= 0x80; }

// The action's name as disassemblers print it ("GetVariable"), or nullptr for
// a code that is no SWF 4-8 action.
const char* actionName(std::uint8_t code);

// The type byte of each value in a Push payload.
enum class PushType : std::uint8_t {
  String = 0,
  Float = 1,
  Null = 2,
  Undefined = 3,
  Register = 4,
  Boolean = 5,
  Double = 6,
  Integer = 7,
  Constant8 = 8,
  Constant16 = 9,
};

// DefineFunction2's flag word, as stored (little-endian 16 bits).
namespace function2 {
constexpr std::uint16_t PreloadThis = 0x0001;
constexpr std::uint16_t SuppressThis = 0x0002;
constexpr std::uint16_t PreloadArguments = 0x0004;
constexpr std::uint16_t SuppressArguments = 0x0008;
constexpr std::uint16_t PreloadSuper = 0x0010;
constexpr std::uint16_t SuppressSuper = 0x0020;
constexpr std::uint16_t PreloadRoot = 0x0040;
constexpr std::uint16_t PreloadParent = 0x0080;
constexpr std::uint16_t PreloadGlobal = 0x0100;
}  // namespace function2

// Try's flag byte.
namespace tryflags {
constexpr std::uint8_t HasCatch = 0x01;
constexpr std::uint8_t HasFinally = 0x02;
constexpr std::uint8_t CatchInRegister = 0x04;
}  // namespace tryflags

// GetURL2's flag byte: the send method in the low two bits.
namespace geturl2 {
constexpr std::uint8_t MethodNone = 0;
constexpr std::uint8_t MethodGet = 1;
constexpr std::uint8_t MethodPost = 2;
constexpr std::uint8_t LoadTargetSprite = 0x40;
constexpr std::uint8_t LoadVariables = 0x80;
}  // namespace geturl2

// GotoFrame2's flag byte.
namespace gotoframe2 {
constexpr std::uint8_t Play = 0x01;
constexpr std::uint8_t SceneBias = 0x02;
}  // namespace gotoframe2

}  // namespace swf
