#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "util/system/SystemHelper.h"
#include "util/text/WideCast.h"

namespace orv {
namespace {

constexpr DWORD kPathBufferLength = 2048;

// Set while an Abort/Ignore box waits for its first activation, so that only
// that box is relabelled, not another box opened from its message loop.
thread_local bool abortIgnoreBoxPending = false;

UINT iconStyle(std::uint32_t typeCode) {
  switch (typeCode & 0xFF) {
    case box::kIconQuestion: return MB_ICONQUESTION;
    case box::kIconStop: return MB_ICONSTOP;
    case box::kIconInformation: return MB_ICONINFORMATION;
    case box::kIconExclamation: return MB_ICONEXCLAMATION;
    default: return 0;
  }
}

UINT buttonStyle(std::uint32_t typeCode) {
  switch (typeCode & 0xFF00) {
    case box::kButtonsOkCancel: return MB_OKCANCEL;
    case box::kButtonsRetryCancel: return MB_RETRYCANCEL;
    case box::kButtonsYesNo: return MB_YESNO;
    case box::kButtonsYesNoCancel: return MB_YESNOCANCEL;
    // Windows has no two-button Abort/Ignore box: an OK/Cancel box is
    // relabelled by the hook below.
    case box::kButtonsAbortIgnore: return MB_OKCANCEL;
    default: return MB_OK;
  }
}

int resultCode(int pressed) {
  switch (pressed) {
    case IDOK: return box::kOk;
    case IDCANCEL: return box::kCancel;
    case IDABORT: return box::kAbort;
    case IDRETRY: return box::kRetry;
    case IDIGNORE: return box::kIgnore;
    case IDYES: return box::kYes;
    case IDNO: return box::kNo;
    default: return box::kOther;
  }
}

int abortIgnoreResultCode(int pressed) {
  switch (pressed) {
    case IDOK: return box::kAbort;
    case IDCANCEL: return box::kIgnore;
    default: return box::kOther;
  }
}

// Only a box of this thread counts: Wine also reports the activation of
// other programs' windows to the hook.
bool isDialogWindowOfThisThread(HWND window) {
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return false;
  wchar_t className[16] = {};
  return GetClassNameW(window, className, 16) > 0 && lstrcmpW(className, L"#32770") == 0;
}

void relabelButton(HWND box, int id, const wchar_t* label) {
  if (HWND button = GetDlgItem(box, id)) SetWindowTextW(button, label);
}

LRESULT CALLBACK abortIgnoreHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && abortIgnoreBoxPending) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (isDialogWindowOfThisThread(window)) {
      abortIgnoreBoxPending = false;
      relabelButton(window, IDOK, L"&Abort");
      relabelButton(window, IDCANCEL, L"&Ignore");
    }
  }
  // The hook handle argument has been ignored since Windows NT.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::u16string SystemHelper::currentDirectory() {
  wchar_t buffer[kPathBufferLength];
  DWORD length = GetCurrentDirectoryW(kPathBufferLength, buffer);
  if (length == 0 || length >= kPathBufferLength) return {};
  return text::fromWide(buffer, length);
}

std::u16string SystemHelper::tempPath() {
  wchar_t buffer[kPathBufferLength];
  DWORD length = GetTempPathW(kPathBufferLength, buffer);
  if (length == 0 || length >= kPathBufferLength) return {};
  return text::fromWide(buffer, length);
}

std::u16string SystemHelper::specialFolderPath(int id) {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  return text::fromWide(buffer);
}

int SystemHelper::messageBox(const std::u16string& text, const std::u16string& caption,
                             std::uint32_t typeCode, void* owner) {
  if (responder_) return responder_(text, caption, typeCode);

  HWND ownerWindow = owner ? static_cast<HWND>(owner) : GetDesktopWindow();
  UINT style = iconStyle(typeCode) | buttonStyle(typeCode);
  bool abortIgnore = (typeCode & 0xFF00) == box::kButtonsAbortIgnore;
  if (!abortIgnore) {
    return resultCode(MessageBoxW(ownerWindow, text::wide(text), text::wide(caption), style));
  }

  // A box opened from this box's message loop may install its own hook;
  // the outer handle is restored when it is done.
  void* outerHook = abortIgnoreHook_;
  abortIgnoreBoxPending = true;
  HHOOK hook = SetWindowsHookExW(WH_CBT, abortIgnoreHookProc, nullptr, GetCurrentThreadId());
  abortIgnoreHook_ = hook;
  int pressed = MessageBoxW(ownerWindow, text::wide(text), text::wide(caption), style);
  if (hook) UnhookWindowsHookEx(hook);
  abortIgnoreHook_ = outerHook;
  abortIgnoreBoxPending = false;
  return abortIgnoreResultCode(pressed);
}

bool SystemHelper::listFiles(const std::u16string& pattern, std::vector<std::u16string>& names) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(text::wide(pattern), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      names.push_back(text::fromWide(entry.cFileName));
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return true;
}

void SystemHelper::deleteTree(const std::u16string& path) {
  // The shell operation is only reliable with full paths.
  wchar_t fullPath[kPathBufferLength];
  DWORD length = GetFullPathNameW(text::wide(path), kPathBufferLength, fullPath, nullptr);
  if (path.empty() || length == 0 || length >= kPathBufferLength) return;
  // It takes a list of paths ended by an empty one.
  std::u16string from = text::fromWide(fullPath, length);
  from.push_back(u'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.hwnd = nullptr;
  operation.wFunc = FO_DELETE;
  operation.pFrom = text::wide(from);
  operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationW(&operation);
}

}  // namespace orv
