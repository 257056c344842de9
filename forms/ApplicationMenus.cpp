/*
 * Builds the tray and context menus and fills popups from record tables. Each menu is a holder
 * with one popup appended to it, and the two handles are made and destroyed together. Every record
 * names the submenu it goes into.
 */
#include "forms/ApplicationMenus.h"

#include "util/text/WideCast.h"

namespace orv {
namespace {

bool createPopupMenu(PopupMenu& menu) {
  menu.holder = CreateMenu();
  menu.popup = CreatePopupMenu();
  if (!menu.holder || !menu.popup) return false;
  return AppendMenuW(menu.holder, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.popup), nullptr) != 0;
}

void destroyPopupMenu(PopupMenu& menu) {
  // The holder owns the popup once it is appended.
  if (menu.holder) {
    DestroyMenu(menu.holder);
  } else if (menu.popup) {
    DestroyMenu(menu.popup);
  }
  menu.holder = nullptr;
  menu.popup = nullptr;
}

}  // namespace

bool ApplicationMenus::create() {
  // Old menus go first, because createPopupMenu overwrites the handles.
  destroy();
  const bool trayMade = createPopupMenu(tray);
  const bool contextMade = createPopupMenu(context);
  return trayMade && contextMade;
}

void ApplicationMenus::destroy() {
  destroyPopupMenu(tray);
  destroyPopupMenu(context);
}

void appendRecords(const MenuItemTable& table, bool& appendedAny) {
  for (const auto& [id, item] : table.byId()) {
    if (!item.isShown()) continue;
    HMENU submenu = static_cast<HMENU>(item.submenu);
    // Going through UINT keeps a negative id from being sign-extended on 64-bit Windows.
    const auto command = static_cast<UINT_PTR>(static_cast<UINT>(id));
    if (!item.separator) {
      AppendMenuW(submenu, MF_STRING, command, text::wide(item.caption));
      appendedAny = true;
    } else if (appendedAny) {
      AppendMenuW(submenu, MF_SEPARATOR, command, text::wide(item.caption));
    }
    CheckMenuItem(submenu, static_cast<UINT>(id), MF_BYCOMMAND | item.checkFlags);
    EnableMenuItem(submenu, static_cast<UINT>(id), MF_BYCOMMAND | item.enableFlags);
  }
}

void clearPopup(HMENU popup) {
  // The remaining entries move up after each deletion, so position 0 is deleted until DeleteMenu
  // fails on the empty popup. A submenu opened by an entry is destroyed with it.
  while (DeleteMenu(popup, 0, MF_BYPOSITION)) {
  }
}

}  // namespace orv
