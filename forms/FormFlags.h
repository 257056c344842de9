#pragma once

#include <cstdint>

// The bit set a form keeps of its definition: window boxes, start state,
// scaling, frame style and window technique.
namespace orv::formflag {

inline constexpr std::uint32_t kMinimizeBox = 0x1;
inline constexpr std::uint32_t kMaximizeBox = 0x2;
inline constexpr std::uint32_t kSystemMenu = 0x4;
inline constexpr std::uint32_t kVisible = 0x10;
inline constexpr std::uint32_t kTopmost = 0x20;
inline constexpr std::uint32_t kScaled = 0x40;
inline constexpr std::uint32_t kKeepAspect = 0x80;
inline constexpr std::uint32_t kStartMinimized = 0x1000;
inline constexpr std::uint32_t kStartMaximized = 0x2000;
// One bit per frame style, in the order of the style index 0 to 5.
inline constexpr std::uint32_t kStandardFrame = 0x10000;
inline constexpr std::uint32_t kSizeableStandardFrame = 0x20000;
inline constexpr std::uint32_t kToolFrame = 0x40000;
inline constexpr std::uint32_t kSizeableToolFrame = 0x80000;
inline constexpr std::uint32_t kDialogFrame = 0x100000;
inline constexpr std::uint32_t kNoBorder = 0x200000;
inline constexpr std::uint32_t kAlphaWindow = 0x400000;
inline constexpr std::uint32_t kShapedWindow = 0x800000;
inline constexpr std::uint32_t kFixedSizePlayer = 0x1000000;

inline constexpr std::uint32_t kFrameStyleMask = 0x3F0000;

// The frame-style bit of a style index; none outside 0 to 5.
constexpr std::uint32_t frameStyleBit(std::int32_t styleIndex) {
  return styleIndex >= 0 && styleIndex <= 5 ? kStandardFrame << styleIndex : 0;
}

}  // namespace orv::formflag
