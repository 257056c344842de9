#include "forms/WindowMap.h"

#include <map>

namespace orv::windowmap {
namespace {

std::map<HWND, Form*>& formsByWindow() {
  static std::map<HWND, Form*> map;
  return map;
}

}  // namespace

void enter(HWND window, Form* form) { formsByWindow()[window] = form; }

void remove(HWND window) { formsByWindow().erase(window); }

Form* find(HWND window) {
  const auto found = formsByWindow().find(window);
  return found == formsByWindow().end() ? nullptr : found->second;
}

}  // namespace orv::windowmap
