#include "app/ScreensaverPreview.h"

namespace orv {

void runScreensaverPreview(PlayerHost& player, PlayerHost::Context* context, HWND previewWindow,
                           const Bytes& movie) {
  RECT client;
  if (!GetClientRect(previewWindow, &client)) return;
  PlayerHost::WindowHandle window =
      player.createPlayerWindow(context, 0, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                client.bottom, previewWindow);
  if (!window) return;
  player.putMovieFromMemory(window, movie.data(), movie.size());
  // The settings dialog owns the preview box and destroys it (and the player
  // window inside) without telling this process, so its life is polled.
  while (IsWindow(previewWindow)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 200, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace orv
