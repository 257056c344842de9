#pragma once

#include <windows.h>

#include <string>

#include "forms/MenuItemTable.h"

namespace orv {

// A menu that opens as a popup: a menu holding one popup without text, the
// popup the entries go into, and the records it is rebuilt from.
struct PopupMenu {
  HMENU holder = nullptr;
  HMENU popup = nullptr;
  MenuItemTable table;
};

// The menus of the whole application: the tray menu and the context menu
// that a right click on any form opens. The application owns one; forms
// reach it through FormApplication. UI thread only.
class ApplicationMenus {
 public:
  ApplicationMenus() = default;
  ApplicationMenus(const ApplicationMenus&) = delete;
  ApplicationMenus& operator=(const ApplicationMenus&) = delete;
  ~ApplicationMenus() { destroy(); }

  // Creates both menus empty, tray first; true when both exist.
  bool create();
  void destroy();

  PopupMenu tray;
  PopupMenu context;
  // The context popup opens only while this is set.
  bool contextMenuEnabled = true;
  // The event modes of the two application menus. They are the application's
  // two mode texts: A belongs to the tray menu, B to the context menu.
  std::u16string trayMode = u"normal";
  std::u16string contextMode = u"normal";
};

// Appends the shown records of a table, in the order they were added, to
// their own submenus and applies their check and enable flags. A separator
// appears only once a text item has been appended; `appendedAny` carries
// that across calls.
void appendRecords(const MenuItemTable& table, bool& appendedAny);

// Removes every entry of a popup.
void clearPopup(HMENU popup);

}  // namespace orv
