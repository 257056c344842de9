/*
 * Turns a stored form definition into numbers that a window can be created from. A definition is
 * first packed into one word of flag bits; the frame styles, the start state and the scale texts
 * are then read from that word alone, while position and size come straight from the definition
 * and the screen size. The functions share no state and call no window system, so they can run in
 * any order once the flags exist. Values outside the known cases fall back to zero or to no style
 * instead of reporting an error.
 */
#include "forms/FormLayout.h"

#include "forms/FormFlags.h"
#include "forms/WindowStyleBits.h"
#include "project/FormDefinition.h"

namespace orv::layout {
namespace {

constexpr std::int32_t kPixels = 0;
constexpr std::int32_t kPercent = 1;

// The frame bits of the styles that draw a caption, from the window boxes
// that the flags allow.
std::uint32_t captionStyle(std::uint32_t flags) {
  std::uint32_t style = style::kClipChildren | style::kCaption;
  if (flags & formflag::kMinimizeBox) style |= style::kMinimizeBox;
  if (flags & formflag::kMaximizeBox) style |= style::kMaximizeBox;
  if (flags & formflag::kSystemMenu) style |= style::kSystemMenu;
  return style;
}

// Without a caption, the standard and tool frames share one fixed set of bits, so the box flags no
// longer matter there. The dialog frame ignores the box flags in both forms, and the borderless
// frame ignores noCaption too. A frame value that matches no case gives zero for both styles.
WindowStyles frameStyles(std::uint32_t flags, bool noCaption) {
  constexpr std::uint32_t kCaptionless =
      style::kPopup | style::kClipChildren | style::kBorder | style::kSystemMenu;
  const std::uint32_t frame = flags & formflag::kFrameStyleMask;
  switch (frame) {
    case formflag::kStandardFrame:
      return {noCaption ? kCaptionless : captionStyle(flags), 0};
    case formflag::kSizeableStandardFrame:
      return {(noCaption ? kCaptionless : captionStyle(flags)) | style::kThickFrame, 0};
    case formflag::kToolFrame:
      return {noCaption ? kCaptionless : captionStyle(flags), style::kExToolWindow};
    case formflag::kSizeableToolFrame:
      return {(noCaption ? kCaptionless : captionStyle(flags)) | style::kThickFrame,
              style::kExToolWindow};
    case formflag::kDialogFrame:
      return {noCaption ? style::kPopup | style::kClipChildren | style::kDialogFrame
                        : style::kClipChildren | style::kCaption | style::kSystemMenu,
              0};
    case formflag::kNoBorder:
      return {style::kPopup | style::kClipChildren, 0};
    default:
      return {};
  }
}

}  // namespace

std::int32_t byUnit(std::int32_t unit, std::int32_t value, std::int32_t screenExtent) {
  if (unit == kPixels) return value;
  if (unit != kPercent) return 0;
  // The hundredth is a float widened to double: the product then stays just
  // below whole numbers such as 512 and truncates to the value that forms
  // have always been given.
  constexpr double kHundredth = static_cast<double>(0.01f);
  // The extent is multiplied by the hundredth first, which makes the whole product a double;
  // regrouping the factors could change which results fall just below a whole number.
  return static_cast<std::int32_t>(screenExtent * kHundredth * value);
}

Placement placeForm(const FormDefinition& definition, ScreenSize screen) {
  Placement placement;
  if (definition.centred) {
    // With a stored 80 by 60 percent on a 1000 by 800 screen, x is 500 - 40 = 460 and y is 400 -
    // 30 = 370, while the size becomes 799 by 479.
    placement.x = screen.width / 2 - definition.width / 2;
    placement.y = screen.height / 2 - definition.height / 2;
  } else {
    placement.x = byUnit(definition.positionUnit, definition.x, screen.width);
    placement.y = byUnit(definition.positionUnit, definition.y, screen.height);
  }
  placement.width = byUnit(definition.sizeUnit, definition.width, screen.width);
  placement.height = byUnit(definition.sizeUnit, definition.height, screen.height);
  return placement;
}

std::uint32_t flagsFromDefinition(const FormDefinition& definition) {
  std::uint32_t flags = 0;
  if (definition.maximizeBox) flags |= formflag::kMaximizeBox;
  if (definition.minimizeBox) flags |= formflag::kMinimizeBox;
  if (definition.systemMenu) flags |= formflag::kSystemMenu;
  flags |= formflag::frameStyleBit(definition.windowStyle);
  // The two start states exclude each other here; any other value sets neither bit and the window
  // opens in its normal state.
  if (definition.initialState == 1) flags |= formflag::kStartMinimized;
  if (definition.initialState == 2) flags |= formflag::kStartMaximized;
  if (definition.visible) flags |= formflag::kVisible;
  if (definition.topmost) flags |= formflag::kTopmost;
  if (definition.scaleToWindow) flags |= formflag::kScaled;
  if (definition.keepAspectRatio) flags |= formflag::kKeepAspect;
  if (definition.fixedPlayerSize) flags |= formflag::kFixedSizePlayer;
  if (definition.formType == 1) flags |= formflag::kAlphaWindow;
  if (definition.formType == 2) flags |= formflag::kShapedWindow;
  return flags;
}

WindowStyles opaqueWindowStyles(std::uint32_t flags, bool noCaption) {
  WindowStyles styles = frameStyles(flags, noCaption);
  if (flags & formflag::kAlphaWindow) styles.exStyle |= style::kExLayered;
  // This replaces the frame bits instead of adding to them, so it has to come before the start
  // state and visibility bits, which it would wipe out. The extended style stays: a shaped tool
  // frame keeps kExToolWindow.
  if (flags & formflag::kShapedWindow) styles.style = style::kPopup | style::kClipChildren;
  // For flags that carry both start states, minimized wins.
  if (flags & formflag::kStartMinimized) {
    styles.style |= style::kMinimize;
  } else if (flags & formflag::kStartMaximized) {
    styles.style |= style::kMaximize;
  }
  if (flags & formflag::kVisible) styles.style |= style::kVisible;
  return styles;
}

const char16_t* scaleText(std::uint32_t flags) {
  if (!(flags & formflag::kScaled)) return u"NoScale";
  return (flags & formflag::kKeepAspect) ? u"ShowAll" : u"ExactFit";
}

const char16_t* loaderScaleText(std::uint32_t flags) {
  return (flags & formflag::kFixedSizePlayer) ? u"NoScale" : scaleText(flags);
}

}  // namespace orv::layout
