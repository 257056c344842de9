#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/MovieEngine.h"

namespace orv {

// The engine of the shipped runtime: one orv player per window, drawing text
// with the device font of the data pack.
std::unique_ptr<MovieEngine> createMovieEngine(std::span<const std::uint8_t> deviceFont);

}  // namespace orv
