#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The three kinds of menu, as stored in each record.
enum class MenuKind : std::int32_t { kMain = 0, kContext = 1, kTray = 2 };

// One entry of a menu. The values of the two flag fields are handed to the
// window system's check and enable calls as they stand.
struct MenuItem {
  static constexpr char16_t kSeparatorCaption[] = u"---";
  static constexpr std::uint32_t kEnabled = 0;    // MF_ENABLED
  static constexpr std::uint32_t kGrayed = 1;     // MF_GRAYED
  static constexpr std::uint32_t kChecked = 8;    // MF_CHECKED
  static constexpr std::uint32_t kUnchecked = 0;  // MF_UNCHECKED

  std::u16string caption;
  MenuKind kind = MenuKind::kMain;
  std::uint8_t visible = 1;
  // New records are grayed and carry a check value of 1, which the system
  // shows as unchecked; the add operations decide what a new entry shows.
  std::uint32_t enableFlags = kGrayed;
  std::uint32_t checkFlags = 1;
  // The popup menu that holds the entry (an opaque window-system handle).
  void* submenu = nullptr;
  std::int32_t commandId = 0;
  std::uint8_t removed = 0;
  std::uint8_t separator = 0;

  static MenuItem text(const std::u16string& caption, MenuKind kind, void* submenu,
                       std::int32_t id);
  static MenuItem makeSeparator(MenuKind kind, void* submenu, std::int32_t id);

  // Whether the next rebuild shows the record.
  bool isShown() const { return visible != 0 && removed == 0; }
};

}  // namespace orv
