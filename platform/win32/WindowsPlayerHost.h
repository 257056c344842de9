#pragma once

#include <memory>

#include "platform/MovieEngine.h"
#include "platform/PlayerHost.h"

namespace orv {

// The player host of the Windows runtime: player windows that each own one
// engine made by the factory (platform/win32/PlayerWindow.h).
class WindowsPlayerHost final : public PlayerHost {
 public:
  explicit WindowsPlayerHost(MovieEngineFactory factory);
  ~WindowsPlayerHost() override;

  Context* loadPlayerCode(const std::uint8_t* bytes, std::size_t size) override;
  bool isTransparencyAvailable() override;
  void setExternalResourceHandler(Context* context, ExternalResourceHandler handler) override;
  WindowHandle createPlayerWindow(Context* context, std::uint32_t exStyle, std::uint32_t style,
                                  std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, WindowHandle parent) override;

  WindowHandle controlWindow(WindowHandle player) override;
  bool putMovieFromMemory(WindowHandle player, const std::uint8_t* bytes,
                          std::size_t size) override;
  bool putMovie(WindowHandle player, const std::u16string& path) override;
  bool loadMovie(WindowHandle player, std::int32_t layer, const std::u16string& url) override;
  bool gotoFrame(WindowHandle player, std::int32_t frame) override;
  bool gotoLabel(WindowHandle player, const std::u16string& target,
                 const std::u16string& label) override;
  bool putScale(WindowHandle player, const std::u16string& scale) override;
  bool putWMode(WindowHandle player, const std::u16string& mode) override;
  bool putBase(WindowHandle player, const std::u16string& url) override;
  bool putBackgroundColor(WindowHandle player, std::uint32_t rgb) override;
  bool putBGColor(WindowHandle player, const std::u16string& color) override;
  bool putFlashVars(WindowHandle player, const std::u16string& flashVars) override;
  bool putScaleMode(WindowHandle player, std::int32_t mode) override;
  bool putAlignMode(WindowHandle player, std::int32_t mode) override;
  bool setVariable(WindowHandle player, const std::u16string& name,
                   const std::u16string& value) override;
  bool getVariable(WindowHandle player, const std::u16string& name,
                   std::u16string& value) override;
  bool callFunction(WindowHandle player, const std::u16string& requestXml,
                    std::u16string& reply) override;
  bool setReturnValue(WindowHandle player, const std::u16string& replyXml) override;
  bool setAlpha(WindowHandle player, std::uint8_t alpha) override;
  bool setPassRightButton(WindowHandle player, bool on) override;

 private:
  MovieEngineFactory factory_;
  std::unique_ptr<Context> context_;
};

// "#RRGGBB" or "RRGGBB" as 0xRRGGBB; false for anything else.
bool parseColorText(const std::u16string& text, std::uint32_t& rgb);

}  // namespace orv
