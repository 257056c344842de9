#pragma once

#include <cstdint>

namespace orv {

class FormDefinition;

// The rules that turn a form definition into window geometry and styles.
// Pure arithmetic, so they are tested without a window system.
namespace layout {

struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Placement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct WindowStyles {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
};

// Position and size of a form on a screen. A centred form is centred from its
// stored width and height even when those are percentages, as projects made
// so far expect.
Placement placeForm(const FormDefinition& definition, ScreenSize screen);

// One coordinate by its unit: 0 pixels as stored, 1 percent of the screen
// extent, anything else 0. Percent uses a single-precision hundredth and
// truncates, so 50 % of 1,024 pixels is 511.
std::int32_t byUnit(std::int32_t unit, std::int32_t value, std::int32_t screenExtent);

// The form flag bits of a definition (boxes, frame style, start state,
// visibility, topmost, scaling, alpha or shaped window, fixed-size player).
std::uint32_t flagsFromDefinition(const FormDefinition& definition);

// Window and extended style of an opaque form window. Start state and
// visibility are included; the full-screen kiosk form is not handled here.
WindowStyles opaqueWindowStyles(std::uint32_t flags, bool noCaption);

// The player's scale text: "NoScale", "ShowAll" or "ExactFit".
const char16_t* scaleText(std::uint32_t flags);

// The loader movie is never scaled when the player has a fixed size.
const char16_t* loaderScaleText(std::uint32_t flags);

}  // namespace layout
}  // namespace orv
