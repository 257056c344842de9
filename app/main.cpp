#include <windows.h>

#include "app/AppShell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return orv::runApplication(instance);
}
