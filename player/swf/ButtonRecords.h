#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "player/swf/DisplayRecords.h"
#include "player/swf/Types.h"

namespace orv::swf {

struct ButtonRecord {
  bool up = false;
  bool over = false;
  bool down = false;
  bool hitTest = false;
  uint16_t characterId = 0;
  uint16_t depth = 0;
  Matrix matrix;
  ColorTransform colorTransform;  // DefineButton2 only
  std::optional<std::vector<Filter>> filters;
  std::optional<uint8_t> blendMode;
  bool operator==(const ButtonRecord&) const = default;
};

// Button state transitions that trigger actions.
namespace ButtonCondition {
constexpr uint16_t IdleToOverUp = 1u << 0;
constexpr uint16_t OverUpToIdle = 1u << 1;
constexpr uint16_t OverUpToOverDown = 1u << 2;
constexpr uint16_t OverDownToOverUp = 1u << 3;  // a release: DefineButton's only event
constexpr uint16_t OverDownToOutDown = 1u << 4;
constexpr uint16_t OutDownToOverDown = 1u << 5;
constexpr uint16_t OutDownToIdle = 1u << 6;
constexpr uint16_t IdleToOverDown = 1u << 7;
constexpr uint16_t OverDownToIdle = 1u << 8;
}  // namespace ButtonCondition

struct ButtonAction {
  uint16_t conditions = ButtonCondition::OverDownToOverUp;
  uint8_t keyCode = 0;  // 0 when the action is not for a key
  std::vector<uint8_t> actions;
  bool operator==(const ButtonAction&) const = default;
};

// DefineButton (version 1: one action block run on release) and
// DefineButton2 (colour transforms per record, conditional actions).
struct DefineButton {
  uint8_t version = 2;
  uint16_t id = 0;
  bool trackAsMenu = false;
  std::vector<ButtonRecord> records;
  std::vector<ButtonAction> actions;
  bool operator==(const DefineButton&) const = default;
};

struct DefineButtonCxform {
  uint16_t buttonId = 0;
  ColorTransform colorTransform;  // without alpha
  bool operator==(const DefineButtonCxform&) const = default;
};

}  // namespace orv::swf
