#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "forms/MenuItem.h"

namespace orv {

// The entries of one menu: by caption (the caption is the item's key) and by
// command id, in the order the ids were given, which is the order the items
// were added. Records stay while the table lives; removing only flags them.
class MenuItemTable {
 public:
  // Stores the record; its caption now names it, also when another record
  // had the same caption before (that one is then reached by id only).
  MenuItem& add(const MenuItem& item);

  // Null when absent.
  MenuItem* findByCaption(const std::u16string& caption);
  MenuItem* findById(std::int32_t id);

  const std::map<std::int32_t, MenuItem>& byId() const { return byId_; }
  std::map<std::int32_t, MenuItem>& byId() { return byId_; }

 private:
  std::map<std::u16string, std::int32_t> byCaption_;
  std::map<std::int32_t, MenuItem> byId_;
};

}  // namespace orv
