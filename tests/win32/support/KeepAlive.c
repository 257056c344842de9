/* A hidden program that keeps one Wine process alive for a whole test run,
   so each test program starts without waiting for Wine's helpers. It ends
   when the test script kills it. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    DispatchMessageW(&message);
  }
  return 0;
}
