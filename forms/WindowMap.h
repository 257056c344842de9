#pragma once

#include <windows.h>

namespace orv {

class Form;

// The process-wide map from subclassed player windows to their forms, through
// which the subclass procedure finds its form. UI thread only.
namespace windowmap {

void enter(HWND window, Form* form);
void remove(HWND window);
// Null for a window that is not in the map.
Form* find(HWND window);

}  // namespace windowmap
}  // namespace orv
