#pragma once

#include <string>

namespace orv::printing {

// Draws the text as one page on a device context that a page has been
// started on: viewport origin at (kOriginX, kOriginY), the fixed-pitch stock
// font, text mapping mode, the lines of layOutLines with the font's height.
// Kept apart from the printer so that tests can draw onto a metafile.
void drawPage(void* deviceContext, const std::u16string& text);

// Asks for a printer (the print dialog owned by the window when showDialog
// is set, otherwise the default printer) and prints the text as one page of
// a job with the document name. Nothing happens without a printer; failures
// are silent.
void printText(void* ownerWindow, const std::u16string& documentName, const std::u16string& text,
               bool showDialog);

}  // namespace orv::printing
