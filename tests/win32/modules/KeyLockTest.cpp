/*
 * Tests the key lock library as a real DLL, first its exports and its loading from bytes, then the
 * kiosk module working through it. The module is driven by method names as a movie would call
 * them, and the outcome is read from the library's own query functions, so both sides must agree
 * on keys, modifiers and items. The last test sends real key presses through low-level hooks and
 * therefore needs a session that accepts synthesized input.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "keylock/KeyLockExports.h"
#include "modules/kiosk/KeyLockLibrary.h"
#include "modules/kiosk/KioskModule.h"
#include "tests/native/modules/LetTimePass.h"
#include "tests/native/modules/ModuleFixture.h"
#include "tests/native/system/ScratchFolder.h"
#include "util/file/WholeFile.h"

namespace orv {
namespace {

using namespace orv::testing;
using namespace std::chrono_literals;

std::vector<std::uint8_t> libraryBytes() {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(file::readWholeFile(KEYLOCK_DLL_PATH, bytes));
  return bytes;
}

// A stdcall export can carry a decorated name such as _name@16. Lookups use the plain names, so
// the decorated forms must not be there.
TEST(KeyLockExports, AllTwentySixResolveByTheirPlainNames) {
  HMODULE library = LoadLibraryW(reinterpret_cast<const wchar_t*>(KEYLOCK_DLL_PATH));
  ASSERT_NE(library, nullptr);
  for (const char* name : KeyLockDll::kExportNames) {
    EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  }
  EXPECT_EQ(GetProcAddress(library, "wlVersion@0"), nullptr);
  EXPECT_EQ(GetProcAddress(library, "_wlDisableKey@16"), nullptr);
  FreeLibrary(library);
}

TEST(KeyLockExports, LoadingWritesTheBytesIntoTheFolder) {
  ScratchFolder scratch;
  const std::vector<std::uint8_t> bytes = libraryBytes();
  KeyLockDll dll;
  ASSERT_TRUE(dll.load(bytes.data(), bytes.size(), scratch.path().u16string()));
  EXPECT_TRUE(dll.isComplete());
  EXPECT_EQ(std::filesystem::path(dll.path()), scratch.path() / "dwlGina2.dll");
  std::vector<std::uint8_t> written;
  ASSERT_TRUE(file::readWholeFile(dll.path(), written));
  EXPECT_EQ(written, bytes);
  dll.unload();

  // The folder "other" was never made, so the file cannot be written. In the second folder it can,
  // but 200 bytes are only the start of a library and Windows will not load them.
  KeyLockDll broken;
  EXPECT_FALSE(broken.load(bytes.data(), 200, (scratch.path() / "other").u16string()))
      << "missing folder";
  ScratchFolder second;
  EXPECT_FALSE(broken.load(bytes.data(), 200, second.path().u16string())) << "not a library";
}

// The kiosk module over the real library, observed through the library's
// own query exports.
class KioskLibrary : public ModuleFixture {
 protected:
  void SetUp() override {
    const std::vector<std::uint8_t> bytes = libraryBytes();
    ASSERT_TRUE(dll.load(bytes.data(), bytes.size(), scratch.path().u16string()));
    app.setKioskLibrary(&dll);
    app.setTemporaryFolder(scratch.path().u16string());
    use(module);
    // Exports are fetched by number, and the cast gives each the signature from the header. The
    // compiler cannot check that number and function belong together, so a change in the export
    // order must be followed here.
    isKeyDisabled = reinterpret_cast<decltype(isKeyDisabled)>(dll.exportAddress(2));
    getDisabledKey = reinterpret_cast<decltype(getDisabledKey)>(dll.exportAddress(3));
    setKeyCallback = reinterpret_cast<decltype(setKeyCallback)>(dll.exportAddress(6));
    restoreAll = reinterpret_cast<decltype(restoreAll)>(dll.exportAddress(7));
    isItemDisabled = reinterpret_cast<decltype(isItemDisabled)>(dll.exportAddress(9));
    isGinaInstalled = reinterpret_cast<decltype(isGinaInstalled)>(dll.exportAddress(12));
    exitLibrary = reinterpret_cast<decltype(exitLibrary)>(dll.exportAddress(25));
  }
  void TearDown() override {
    // Null when SetUp stopped at a failed load, since TearDown runs even then. The call must come
    // before unload, as the address lies inside the library.
    if (exitLibrary) exitLibrary();
    dll.unload();
  }
  void kiosk(const char16_t* method) {
    call(std::u16string(u"orv.Application.Kiosk.") + method);
  }

  // Members are destroyed in reverse order: the module goes before the library it uses, and the
  // library before the folder that holds its file.
  ScratchFolder scratch;
  KeyLockDll dll;
  KioskModule module{app};
  decltype(&wlIsKeyDisabled) isKeyDisabled = nullptr;
  decltype(&wlGetDisabledKey) getDisabledKey = nullptr;
  decltype(&wlSetKeyCallback) setKeyCallback = nullptr;
  decltype(&wlRestoreAll) restoreAll = nullptr;
  decltype(&wlIsItemDisabled) isItemDisabled = nullptr;
  decltype(&wlIsGinaInstalled) isGinaInstalled = nullptr;
  decltype(&wlExit) exitLibrary = nullptr;
};

TEST_F(KioskLibrary, KeysAndItemsReportWhatTheMethodsSwitched) {
  // The key is a virtual-key code, such as 0x09 for Tab. The modifiers are 1 for the Alt
  // combinations and 2 for Ctrl; the Windows key is a modifier alone, 8 with key 0.
  struct Case {
    const char16_t* disable;
    const char16_t* enable;
    unsigned key;
    unsigned modifiers;
  };
  const Case keys[] = {{u"disableAltTab", u"enableAltTab", 0x09, 1},
                       {u"disableAltF4", u"enableAltF4", 0x73, 1},
                       {u"disableAltEsc", u"enableAltEsc", 0x1B, 1},
                       {u"disableCtrlEsc", u"enableCtrlEsc", 0x1B, 2},
                       {u"disableAppKey", u"enableAppKey", 0x5D, 0},
                       {u"disableWinKey", u"enableWinKey", 0, 8},
                       {u"disableRMouseButton", u"enableRMouseButton", 0x02, 0}};
  for (const Case& c : keys) {
    kiosk(c.disable);
    EXPECT_EQ(isKeyDisabled(c.key, c.modifiers), 1) << u8(c.disable);
    kiosk(c.enable);
    EXPECT_EQ(isKeyDisabled(c.key, c.modifiers), 0) << u8(c.enable);
  }
  for (unsigned item : {2u, 3u, 5u}) EXPECT_EQ(isItemDisabled(item), 0);
  kiosk(u"disableWindowsDesktop");
  kiosk(u"disableWindowsStartButton");
  kiosk(u"disableWindowsTaskbar");
  for (unsigned item : {2u, 3u, 5u}) EXPECT_EQ(isItemDisabled(item), 1) << item;
  kiosk(u"enableWindowsStartButton");
  EXPECT_EQ(isItemDisabled(3), 0);

  // The loop left every key enabled, so these two are now the whole list: Alt+Tab at index 0 and
  // Ctrl+Esc at index 1. Index 2 is past the end and returns 0.
  kiosk(u"disableAltTab");
  kiosk(u"disableCtrlEsc");
  unsigned key = 0, modifiers = 0;
  ASSERT_EQ(getDisabledKey(1, &key, &modifiers), 1);
  EXPECT_EQ(key, 0x1Bu);
  EXPECT_EQ(modifiers, 2u);
  EXPECT_EQ(getDisabledKey(2, &key, &modifiers), 0);

  restoreAll();
  EXPECT_EQ(isKeyDisabled(0x09, 1), 0);
  EXPECT_EQ(getDisabledKey(0, &key, &modifiers), 0);
  for (unsigned item : {2u, 3u, 5u}) EXPECT_EQ(isItemDisabled(item), 0) << item;
}

// Both requests are accepted and change nothing: no login component is reported, the current
// directory stays, and Delete with modifiers 3, Ctrl and Alt together, is not listed as disabled.
TEST_F(KioskLibrary, ThereIsNoLoginComponentToInstall) {
  const std::u16string before = SystemHelper::instance().currentDirectory();
  kiosk(u"installLoginScreen");
  EXPECT_EQ(isGinaInstalled(), 0);
  EXPECT_EQ(SystemHelper::instance().currentDirectory(), before);
  kiosk(u"disableCtrlAltDel");
  EXPECT_EQ(isKeyDisabled(0x2E, 3), 0);
}

// Key presses that passed the library's hook (seen by a hook of the test's
// own installed before it, so called after it), and those the library
// reported as swallowed.
std::vector<DWORD> keysPassed;
// Globals, because neither a hook procedure nor the library's callback is given a context pointer.
std::vector<unsigned> keysSwallowed;

LRESULT CALLBACK notePassed(int code, WPARAM message, LPARAM data) {
  // While Alt is held, key presses arrive as WM_SYSKEYDOWN, so both messages are noted.
  if (code == HC_ACTION && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
    keysPassed.push_back(reinterpret_cast<const KBDLLHOOKSTRUCT*>(data)->vkCode);
  }
  // Nothing further: the keys must not reach whatever window has the focus.
  return 1;
}

void CALLBACK noteSwallowed(unsigned key, unsigned) { keysSwallowed.push_back(key); }

// Presses Alt, then Tab, and releases them in reverse order. One SendInput call keeps other input
// from slipping in between the four events.
void pressAltTab() {
  INPUT inputs[4]{};
  const WORD keys[4] = {VK_MENU, VK_TAB, VK_TAB, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i];
    inputs[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(keys[i], MAPVK_VK_TO_VSC));
    if (i >= 2) inputs[i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  SendInput(4, inputs, sizeof(INPUT));
}

bool passed(DWORD key) {
  return std::find(keysPassed.begin(), keysPassed.end(), key) != keysPassed.end();
}

TEST_F(KioskLibrary, AltTabIsSwallowedBeforeTheSystemSeesIt) {
  // The test's hook is installed first, so the library's, installed when a
  // key is first disabled, runs before it.
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, notePassed, GetModuleHandleW(nullptr), 0);
  ASSERT_NE(hook, nullptr);
  pressAltTab();
  letTimePass(200ms);
  // With nothing disabled yet, this shows whether synthesized keys reach the hook at all. The
  // later checks on keysPassed count only if they do.
  const bool inputArrives = passed(VK_TAB);

  setKeyCallback(&noteSwallowed);
  kiosk(u"disableAltTab");
  keysPassed.clear();
  pressAltTab();
  letTimePass(300ms);
  // One entry: the press of Tab is reported, its release is not. Alt itself is let through, as it
  // is only the modifier.
  EXPECT_EQ(keysSwallowed, std::vector<unsigned>{VK_TAB});
  if (inputArrives) {
    EXPECT_TRUE(passed(VK_MENU));
    EXPECT_FALSE(passed(VK_TAB));
  }

  kiosk(u"enableAltTab");
  keysPassed.clear();
  keysSwallowed.clear();
  pressAltTab();
  letTimePass(200ms);
  EXPECT_TRUE(keysSwallowed.empty());
  if (inputArrives) {
    EXPECT_TRUE(passed(VK_TAB));
  }
  setKeyCallback(nullptr);
  UnhookWindowsHookEx(hook);
  // GTEST_SKIP leaves the test at once, so it has to come after the callback and the hook are
  // removed.
  if (!inputArrives) GTEST_SKIP() << "synthesized keys reach no low-level hook here";
}

}  // namespace
}  // namespace orv
