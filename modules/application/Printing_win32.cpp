/*
 * Prints a text as a single page through GDI. printText obtains a printer device context, wraps
 * one document and one page around drawPage, and deletes the context at the end. drawPage leaves
 * line breaking and positions to layOutLines and only outputs the result.
 */
#include "modules/application/Printing.h"

#include <windows.h>

#include <commdlg.h>

#include "modules/application/PrintLayout.h"
#include "util/text/WideCast.h"

namespace orv::printing {

void drawPage(void* deviceContext, const std::u16string& text) {
  HDC dc = static_cast<HDC>(deviceContext);
  SetViewportOrgEx(dc, kOriginX, kOriginY, nullptr);
  // The font is selected before the metrics are read, because tmHeight describes the selected font
  // and sets the line spacing.
  HGDIOBJ previousFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  // In MM_TEXT one unit is one device pixel and y grows downwards.
  SetMapMode(dc, MM_TEXT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  for (const PrintLine& line : layOutLines(text, metrics.tmHeight)) {
    TextOutW(dc, line.x, line.y, text::wide(line.text), static_cast<int>(line.text.size()));
  }
  // The previous font goes back in before the caller deletes the context.
  SelectObject(dc, previousFont);
}

void printText(void* ownerWindow, const std::u16string& documentName, const std::u16string& text,
               bool showDialog) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = static_cast<HWND>(ownerWindow);
  dialog.nCopies = 1;
  // PD_RETURNDEFAULT yields the default printer's context without a dialog; it requires hDevMode
  // and hDevNames to be null on entry, which the zeroed structure ensures.
  dialog.Flags = PD_RETURNDC | (showDialog ? 0 : PD_RETURNDEFAULT);
  // Cancelling the dialog also ends here, without an error report.
  if (!PrintDlgW(&dialog) || !dialog.hDC) return;
  // PrintDlgW allocates these two blocks and leaves them to the caller; the device context does
  // not need them any more.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);

  DOCINFOW job{};
  job.cbSize = sizeof(job);
  job.lpszDocName = text::wide(documentName);
  // EndPage and EndDoc are called only after their start succeeded, while the context is deleted
  // either way.
  if (StartDocW(dialog.hDC, &job) > 0) {
    if (StartPage(dialog.hDC) > 0) {
      drawPage(dialog.hDC, text);
      EndPage(dialog.hDC);
    }
    EndDoc(dialog.hDC);
  }
  DeleteDC(dialog.hDC);
}

}  // namespace orv::printing
