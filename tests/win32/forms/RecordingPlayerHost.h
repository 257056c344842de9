#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/PlayerHost.h"

namespace orv::test {

// A player host that plays nothing: every request is written down as a line
// ("putScale ShowAll"), and player windows are plain windows that note the
// mouse messages reaching them. Like the real host, it carries a request
// made on another thread to the window's thread by a synchronous message.
class RecordingPlayerHost final : public PlayerHost {
 public:
  RecordingPlayerHost();
  ~RecordingPlayerHost() override;

  std::vector<std::string> requests;
  // Messages that reached a player window's own procedure, by name.
  std::vector<std::string> playerMessages;
  bool transparencyAvailable = true;
  // The last alpha given to each transparent-mode player.
  BYTE lastAlpha = 0;
  int alphaRequests = 0;

  // Requests whose text contains the piece.
  std::vector<std::string> requestsWith(const std::string& piece) const;

  Context* loadPlayerCode(const std::uint8_t* bytes, std::size_t size) override;
  bool isTransparencyAvailable() override { return transparencyAvailable; }
  void setExternalResourceHandler(Context*, ExternalResourceHandler handler) override {
    resourceHandler = std::move(handler);
  }
  WindowHandle createPlayerWindow(Context* context, std::uint32_t exStyle, std::uint32_t style,
                                  std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, WindowHandle parent) override;
  WindowHandle controlWindow(WindowHandle player) override { return player; }
  bool putMovieFromMemory(WindowHandle, const std::uint8_t*, std::size_t size) override;
  bool putMovie(WindowHandle, const std::u16string& path) override;
  bool loadMovie(WindowHandle, std::int32_t layer, const std::u16string& url) override;
  bool gotoFrame(WindowHandle, std::int32_t frame) override;
  bool gotoLabel(WindowHandle, const std::u16string& target, const std::u16string& label) override;
  bool putScale(WindowHandle, const std::u16string& scale) override;
  bool putWMode(WindowHandle, const std::u16string& mode) override;
  bool putBase(WindowHandle, const std::u16string& url) override;
  bool putBackgroundColor(WindowHandle, std::uint32_t rgb) override;
  bool putBGColor(WindowHandle, const std::u16string& color) override;
  bool putFlashVars(WindowHandle, const std::u16string& flashVars) override;
  bool putScaleMode(WindowHandle, std::int32_t mode) override;
  bool putAlignMode(WindowHandle, std::int32_t mode) override;
  bool setVariable(WindowHandle player, const std::u16string& name,
                   const std::u16string& value) override;
  bool getVariable(WindowHandle, const std::u16string& name, std::u16string& value) override;
  bool callFunction(WindowHandle player, const std::u16string& requestXml,
                    std::u16string& reply) override;
  bool setReturnValue(WindowHandle, const std::u16string& replyXml) override;
  bool setAlpha(WindowHandle player, std::uint8_t alpha) override;
  bool setPassRightButton(WindowHandle, bool on) override;

  ExternalResourceHandler resourceHandler;

 private:
  void record(const std::string& line) { requests.push_back(line); }
  static LRESULT CALLBACK playerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// UTF-16 to narrow text for readable expectations (ASCII only).
std::string narrow(const std::u16string& text);

}  // namespace orv::test
