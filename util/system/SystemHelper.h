#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Message box type codes: the low byte picks the icon, the second byte the
// buttons.
namespace box {
inline constexpr std::uint32_t kIconQuestion = 0x01;
inline constexpr std::uint32_t kIconStop = 0x02;
inline constexpr std::uint32_t kIconInformation = 0x04;
inline constexpr std::uint32_t kIconExclamation = 0x08;
inline constexpr std::uint32_t kButtonsOk = 0x100;
inline constexpr std::uint32_t kButtonsOkCancel = 0x200;
inline constexpr std::uint32_t kButtonsRetryCancel = 0x400;
inline constexpr std::uint32_t kButtonsYesNo = 0x800;
inline constexpr std::uint32_t kButtonsYesNoCancel = 0x1000;
inline constexpr std::uint32_t kButtonsAbortIgnore = 0x2000;

// Result codes are single bits, so a caller can test several answers at once.
inline constexpr int kAbort = 1;
inline constexpr int kCancel = 2;
inline constexpr int kIgnore = 4;
inline constexpr int kNo = 8;
inline constexpr int kOk = 16;
inline constexpr int kRetry = 32;
inline constexpr int kYes = 64;
inline constexpr int kOther = 128;
}  // namespace box

// Standard shell special-folder ids (the system's CSIDL values).
namespace folder {
inline constexpr int kDesktop = 0x0000;
inline constexpr int kPrograms = 0x0002;
inline constexpr int kPersonal = 0x0005;
inline constexpr int kFavorites = 0x0006;
inline constexpr int kStartup = 0x0007;
inline constexpr int kRecent = 0x0008;
inline constexpr int kStartMenu = 0x000B;
inline constexpr int kNetHood = 0x0013;
inline constexpr int kFonts = 0x0014;
inline constexpr int kCommonStartMenu = 0x0016;
inline constexpr int kCommonPrograms = 0x0017;
inline constexpr int kCommonStartup = 0x0018;
inline constexpr int kAppData = 0x001A;
inline constexpr int kCookies = 0x0021;
inline constexpr int kHistory = 0x0022;
inline constexpr int kCommonAppData = 0x0023;
inline constexpr int kWindows = 0x0024;
inline constexpr int kSystem = 0x0025;
inline constexpr int kProgramFiles = 0x0026;
inline constexpr int kCommonAdminTools = 0x002F;
}  // namespace folder

// The separator of path elements in the texts SystemHelper takes and gives.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

// Process-wide utility object: paths, message boxes, file listing and
// deletion, text conversion. One implementation per platform
// (SystemHelper_win32.cpp, SystemHelper_posix.cpp). Path texts carry the
// platform's own separators; paths with no equivalent on a platform (the
// Windows folder natively, for example) come back empty.
class SystemHelper {
 public:
  static SystemHelper& instance();

  // Empty when the system reports nothing (or more than 2,048 characters on
  // Windows).
  std::u16string currentDirectory();
  // The temporary-files folder with its trailing separator.
  std::u16string tempPath();
  // The folder of a folder::k* id without a trailing separator; empty when it
  // cannot be resolved or has no file-system path.
  std::u16string specialFolderPath(int id);

  std::u16string programsPath() { return specialFolderPath(folder::kPrograms); }
  std::u16string programFilesPath() { return specialFolderPath(folder::kProgramFiles); }
  std::u16string windowsPath() { return specialFolderPath(folder::kWindows); }
  std::u16string systemPath() { return specialFolderPath(folder::kSystem); }
  std::u16string desktopPath() { return specialFolderPath(folder::kDesktop); }
  std::u16string personalPath() { return specialFolderPath(folder::kPersonal); }
  std::u16string favoritesPath() { return specialFolderPath(folder::kFavorites); }
  std::u16string startupPath() { return specialFolderPath(folder::kStartup); }
  std::u16string recentPath() { return specialFolderPath(folder::kRecent); }
  std::u16string fontsPath() { return specialFolderPath(folder::kFonts); }
  std::u16string historyPath() { return specialFolderPath(folder::kHistory); }
  std::u16string cookiesPath() { return specialFolderPath(folder::kCookies); }
  std::u16string netHoodPath() { return specialFolderPath(folder::kNetHood); }
  std::u16string startMenuPath() { return specialFolderPath(folder::kStartMenu); }
  std::u16string appDataPath() { return specialFolderPath(folder::kAppData); }
  std::u16string commonAdminToolsPath() { return specialFolderPath(folder::kCommonAdminTools); }
  std::u16string commonAppDataPath() { return specialFolderPath(folder::kCommonAppData); }
  std::u16string commonProgramsPath() { return specialFolderPath(folder::kCommonPrograms); }
  std::u16string commonStartMenuPath() { return specialFolderPath(folder::kCommonStartMenu); }
  std::u16string commonStartupPath() { return specialFolderPath(folder::kCommonStartup); }

  // Shows a modal box (owner: a window handle, or null for the desktop) and
  // returns one of the box::k* result codes. Runs a message loop on the
  // calling thread until the box is closed; meant for the UI thread. The
  // Abort/Ignore box is an OK/Cancel box whose buttons are relabelled when it
  // is first activated; a box opened from its message loop keeps its labels.
  int messageBox(const std::u16string& text, const std::u16string& caption,
                 std::uint32_t typeCode, void* owner = nullptr);

  // Appends the names (without folder) of the non-folder entries matching a
  // search pattern such as "dir\*.ovd" ("dir/*.ovd" natively, where the
  // wildcards apply to the last path element only), in the order the system
  // lists them; false when nothing matched at all, not even a folder.
  bool listFiles(const std::u16string& pattern, std::vector<std::u16string>& names);

  // Deletes a file or a folder with everything in it; nothing is reported.
  void deleteTree(const std::u16string& path);

  // The ISO 8859-1 mapping both ways (see util/text/Latin1.h): none when a
  // unit is above 255; the wide text ends at the first zero byte.
  std::optional<std::string> toByteText(std::u16string_view text);
  std::u16string toWideText(std::string_view bytes);

  // While a responder is set, it answers every message box instead of the
  // window system, on every platform: it receives text, caption and type code
  // and its result is returned as it stands. This lets tests of callers run
  // under Wine without a window. Natively, with no responder set, boxes
  // answer box::kOk; on Windows they are shown. An empty responder removes it.
  using MessageBoxResponder =
      std::function<int(const std::u16string&, const std::u16string&, std::uint32_t)>;
  void setMessageBoxResponder(MessageBoxResponder responder);

 private:
  SystemHelper() = default;
  MessageBoxResponder responder_;
  void* abortIgnoreHook_ = nullptr;
};

}  // namespace orv
