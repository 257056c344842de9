#pragma once

// The exports of the key-locking library, shared by the library itself and
// by the host that loads it. Every export uses the Windows API calling
// convention and carries its plain, undecorated name; all arguments are
// 32-bit values on the 32-bit target.

#if defined(_WIN32)
#define ORV_KEYLOCK_API __stdcall
#else
#define ORV_KEYLOCK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Modifier sets of a key combination; 0 is the key alone.
#define ORV_KEYLOCK_ALT 1u
#define ORV_KEYLOCK_CTRL 2u
#define ORV_KEYLOCK_WIN 8u

// Shell items.
#define ORV_KEYLOCK_DESKTOP 2u
#define ORV_KEYLOCK_START_BUTTON 3u
#define ORV_KEYLOCK_TASKBAR 5u

// Called for every key press that a disabled combination swallowed.
typedef void(ORV_KEYLOCK_API* KeyLockCallback)(unsigned keyCode, unsigned modifiers);

// The library's version: major in the high byte, minor in the low byte.
int ORV_KEYLOCK_API wlVersion(void);

// Disables (disable non-zero) or enables again the key with the modifier
// set; key 0 with ORV_KEYLOCK_WIN is the Windows key itself, key 2 the right
// mouse button. The window is kept with the combination (0 for none).
int ORV_KEYLOCK_API wlDisableKey(void* window, unsigned keyCode, unsigned modifiers, int disable);
int ORV_KEYLOCK_API wlIsKeyDisabled(unsigned keyCode, unsigned modifiers);
// The index-th disabled combination (from 0); 0 when there are fewer.
int ORV_KEYLOCK_API wlGetDisabledKey(int index, unsigned* keyCode, unsigned* modifiers);

// Where a swallowed key press is reported: a message sent or posted to a
// window (wParam the key, lParam the modifier set), or a callback. A null
// window or callback stops that report.
int ORV_KEYLOCK_API wlSetKeySendMessage(void* window, unsigned message);
int ORV_KEYLOCK_API wlSetKeyPostMessage(void* window, unsigned message);
int ORV_KEYLOCK_API wlSetKeyCallback(KeyLockCallback callback);

// Enables every key, shows every shell item and desktop icon again and
// forgets the scan-code mappings.
int ORV_KEYLOCK_API wlRestoreAll(void);

// Hides (disable non-zero) or shows a shell item; 0 for an unknown item.
int ORV_KEYLOCK_API wlDisableItem(unsigned item, int disable);
int ORV_KEYLOCK_API wlIsItemDisabled(unsigned item);

// The replaceable login component. The Windows versions this library runs
// on have none, so nothing can be installed: the two operations answer 0 and
// wlIsGinaInstalled always 0.
int ORV_KEYLOCK_API wlInstallGina(unsigned code);
int ORV_KEYLOCK_API wlUninstallGina(unsigned code);
int ORV_KEYLOCK_API wlIsGinaInstalled(void);

// Non-zero on the NT family.
int ORV_KEYLOCK_API wlIsNTSystem(void);
// Non-zero when Ctrl+Alt+Del could only be trapped by the login component
// (always on the NT family, where the system keeps that combination).
int ORV_KEYLOCK_API wlNeedGinaInstall(void);

// Ends the session with the system's exit flags.
int ORV_KEYLOCK_API wlExitWindows(unsigned flags);
// The system's version word.
unsigned ORV_KEYLOCK_API wlWinVersion(void);

// A key's state: non-zero when it is down or, for Caps, Num and Scroll Lock,
// switched on. Setting switches such a lock key on or off.
int ORV_KEYLOCK_API wlGetKeyState(unsigned keyCode);
int ORV_KEYLOCK_API wlSetKeyState(unsigned keyCode, int on);

// Non-zero when the process runs with administrator rights.
int ORV_KEYLOCK_API wlIsAdmin(void);

// Automatic logon would need the password stored for the system; this
// library never stores one and answers 0.
int ORV_KEYLOCK_API wlEnableAutologin(const wchar_t* user, const wchar_t* domain,
                                      const wchar_t* password, int enable);

// Keys whose scan code is `from` arrive as `to` (0 swallows them); `from`
// mapped to itself removes the mapping.
int ORV_KEYLOCK_API wlMapScancode(unsigned from, unsigned to);

// Hides (disable non-zero) or shows the desktop's icons; their number; shows
// them again.
int ORV_KEYLOCK_API wlDisableDesktopIcon(int disable);
int ORV_KEYLOCK_API wlDesktopIconCount(void);
int ORV_KEYLOCK_API wlRestoreDesktopIcons(void);

// wlRestoreAll, then the library's hooks are removed.
int ORV_KEYLOCK_API wlExit(void);

#ifdef __cplusplus
}
#endif
