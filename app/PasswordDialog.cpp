/*
 * Shows the modal password prompt and hands back the typed text. askPassword lends the dialog
 * procedure a PromptState, through which the caption goes in and the entry comes out.
 */
#include "app/PasswordDialog.h"

#include "util/text/WideCast.h"

namespace orv {
namespace {

struct PromptState {
  const std::u16string* caption;
  std::u16string* entered;
};

INT_PTR CALLBACK passwordDialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Only WM_INITDIALOG carries the pointer, so it is kept for the button messages.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    SetWindowTextW(dialog, text::wide(*reinterpret_cast<PromptState*>(lParam)->caption));
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    wchar_t buffer[260] = {};
    // Runs for Cancel too, so `entered` is overwritten either way.
    const UINT length = GetDlgItemTextW(dialog, kPasswordField, buffer, 260);
    *state->entered = text::fromWide(buffer, length);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool askPassword(HINSTANCE instance, const std::u16string& caption, std::u16string& entered) {
  // Can live on the stack because DialogBoxParamW returns only after the dialog has closed.
  PromptState state{&caption, &entered};
  const INT_PTR result =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(kPasswordDialog), GetDesktopWindow(),
                      &passwordDialogProcedure, reinterpret_cast<LPARAM>(&state));
  return result == IDOK;
}

}  // namespace orv
