#pragma once
// Small movies built with the format layer's writer, and ways to look at
// what a player made of them.
#include <memory>
#include <string>
#include <vector>

#include "player/display/Player.h"
#include "player/swf/ActionAssembler.h"
#include "player/swf/Writer.h"

namespace orv::display::test {

constexpr swf::Rgba kRed{255, 0, 0, 255};
constexpr swf::Rgba kGreen{0, 255, 0, 255};
constexpr swf::Rgba kBlue{0, 0, 255, 255};

// A writer for a 100 x 100 pixel stage on white.
swf::Writer stageWriter(uint8_t version = 8);
swf::Matrix at(int32_t xPixels, int32_t yPixels);
// A square of the given side in pixels, its corner at the origin.
uint16_t square(swf::Writer& writer, int sidePixels, swf::Rgba color);
// Places a character with PlaceObject2, optionally as a mask.
void place(swf::Writer& writer, uint16_t depth, uint16_t id, const swf::Matrix& matrix = {},
           std::optional<uint16_t> clipDepth = std::nullopt,
           std::optional<std::u16string> name = std::nullopt);
void moveTo(swf::Writer& writer, uint16_t depth, const swf::Matrix& matrix);
// Actions that trace one string.
std::vector<uint8_t> traceAction(std::u16string_view text, int version = 8);

// A player holding the writer's movie, scripts joined unless told not to.
std::unique_ptr<Player> playerFor(const swf::Writer& writer, bool withScripts = true);
// Collects traced lines.
std::vector<std::u16string>& collectTrace(Player& player);

// The rendered stage at its own size, and the straight colour at a pixel.
render::Surface renderStage(Player& player);
swf::Rgba pixel(const render::Surface& surface, int x, int y);

}  // namespace orv::display::test
