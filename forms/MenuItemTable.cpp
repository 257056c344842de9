/*
 * Builds menu records and keeps them by command id, with a second map that leads from a caption to
 * an id. A search by caption ends in the id map, so both searches return the same stored record.
 */
#include "forms/MenuItemTable.h"

namespace orv {

MenuItem MenuItem::text(const std::u16string& caption, MenuKind kind, void* submenu,
                        std::int32_t id) {
  MenuItem item;
  item.caption = caption;
  item.kind = kind;
  item.submenu = submenu;
  item.commandId = id;
  return item;
}

MenuItem MenuItem::makeSeparator(MenuKind kind, void* submenu, std::int32_t id) {
  // Separators share one caption, so a search for it finds only the one added last.
  MenuItem item = text(kSeparatorCaption, kind, submenu, id);
  item.separator = 1;
  return item;
}

MenuItem& MenuItemTable::add(const MenuItem& item) {
  byCaption_[item.caption] = item.commandId;
  // Map entries do not move, so the returned reference stays valid when more records are added. An
  // id used again overwrites its record.
  MenuItem& stored = byId_[item.commandId];
  stored = item;
  return stored;
}

MenuItem* MenuItemTable::findByCaption(const std::u16string& caption) {
  const auto named = byCaption_.find(caption);
  return named == byCaption_.end() ? nullptr : findById(named->second);
}

MenuItem* MenuItemTable::findById(std::int32_t id) {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : &found->second;
}

}  // namespace orv
