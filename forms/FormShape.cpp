// Shaped, alpha and transparent forms.
#include <cstring>
#include <vector>

#include "forms/Form.h"
#include "forms/FormFlags.h"
#include "forms/ShapeRegion.h"
#include "util/file/WholeFile.h"
#include "util/text/Number.h"

namespace orv {
namespace {

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
// The layered popup of a transparent-mode player window (the hosting layer's
// own style bit).
constexpr DWORD kLayerTransparentStyle = 0x1;

// One partial region of the outline, moved by dx, dy.
HRGN regionOfBatch(const shape::Batch& batch, std::int32_t dx, std::int32_t dy) {
  // The buffer is laid out as ExtCreateRegion expects it: a header followed directly by the
  // rectangles. For three rectangles that is 32 + 3 * 16 = 80 bytes.
  const std::size_t rectBytes = batch.rects.size() * sizeof(RECT);
  std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rectBytes);
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(batch.rects.size());
  header->nRgnSize = static_cast<DWORD>(rectBytes);
  header->rcBound = {batch.bounds.left, batch.bounds.top, batch.bounds.right, batch.bounds.bottom};
  auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  for (std::size_t index = 0; index < batch.rects.size(); ++index) {
    const shape::Rect& rect = batch.rects[index];
    rects[index] = {rect.left, rect.top, rect.right, rect.bottom};
  }
  // The matrix has an identity part and an offset, so it moves the rectangles without scaling
  // them. When both offsets are zero a null transform is passed instead.
  const XFORM translation = {
      1.0f, 0.0f, 0.0f, 1.0f, static_cast<float>(dx), static_cast<float>(dy)};
  const bool moved = dx != 0 || dy != 0;
  // The caller owns the returned region and has to delete it or hand it on; null means that the
  // system could not build it.
  return ExtCreateRegion(moved ? &translation : nullptr, static_cast<DWORD>(data.size()),
                         reinterpret_cast<const RGNDATA*>(data.data()));
}

}  // namespace

bool Form::loadShapeBitmap(const Bytes& bytes) {
  BITMAPFILEHEADER fileHeader;
  // Both headers must be present before either is read: 14 + 40 = 54 bytes at the least.
  if (bytes.size() < sizeof fileHeader + sizeof(BITMAPINFOHEADER)) return false;
  std::memcpy(&fileHeader, bytes.data(), sizeof fileHeader);
  if (fileHeader.bfType != kBitmapSignature || fileHeader.bfOffBits >= bytes.size()) return false;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof fileHeader);
  const std::uint8_t* pixels = bytes.data() + fileHeader.bfOffBits;

  // The header, its colour table and the pixel rows must lie inside the
  // data, or the system reads past it.
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const std::size_t infoRoom = bytes.size() - sizeof fileHeader;
  std::uint64_t colours = header.biClrUsed;
  // A colour count of zero stands for the full table at 8 bits per pixel or fewer: 8 bits give 256
  // entries of 4 bytes, or 1,024 bytes. Above 8 bits, zero means no table.
  if (colours == 0 && header.biBitCount <= 8) colours = 1u << header.biBitCount;
  // Bit field images carry three 4-byte colour masks after the header, and these take room ahead
  // of the colour table.
  const std::uint64_t masks = header.biCompression == BI_BITFIELDS ? 12 : 0;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize + masks + colours * 4 > infoRoom) {
    return false;
  }
  // Rows are padded to whole groups of 32 bits. A row of 10 pixels at 24 bits has 240 bits, which
  // (240 + 31) / 32 = 8 groups cover, so it takes 32 bytes.
  const std::uint64_t rowBytes =
      ((static_cast<std::uint64_t>(header.biWidth < 0 ? -header.biWidth : header.biWidth) *
            header.biBitCount +
        31) /
       32) *
      4;
  // A negative height marks an image stored top row first. It is widened before the sign is
  // flipped, since the lowest 32-bit value has no positive counterpart.
  const std::uint64_t rows =
      header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
  const std::uint64_t pixelRoom = bytes.size() - fileHeader.bfOffBits;
  // The size of uncompressed rows follows from the dimensions; for other compressions the size
  // stated in the header is used.
  const std::uint64_t pixelBytes =
      header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS ? rowBytes * rows
                                                                             : header.biSizeImage;
  if (pixelBytes > pixelRoom) return false;

  HDC screen = GetDC(nullptr);
  // CBM_INIT copies the pixels into the new bitmap, so it does not depend on the byte buffer after
  // this call.
  HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, pixels, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (!bitmap) return false;
  // The previous bitmap is released only once its replacement exists, so a failed load leaves
  // shapeBitmap_ as it was.
  if (shapeBitmap_) DeleteObject(shapeBitmap_);
  shapeBitmap_ = bitmap;
  return true;
}

HRGN Form::regionFromBitmap(HBITMAP bitmap, std::int32_t dx, std::int32_t dy) {
  if (!bitmap) return nullptr;
  BITMAP size;
  if (!GetObjectW(bitmap, sizeof size, &size)) return nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return nullptr;

  // The bitmap is copied into a 32-bit section whose memory can be read directly, so the scan
  // meets one pixel layout whatever the format of the source.
  BITMAPINFO sectionInfo = {};
  sectionInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  sectionInfo.bmiHeader.biWidth = size.bmWidth;
  // A positive height puts the bottom row first in memory, the order that shape::BottomUpImage is
  // given below.
  sectionInfo.bmiHeader.biHeight = size.bmHeight;  // bottom-up
  sectionInfo.bmiHeader.biPlanes = 1;
  sectionInfo.bmiHeader.biBitCount = 32;
  sectionInfo.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(memory, &sectionInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) {
    DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(memory, section);
  HDC source = CreateCompatibleDC(memory);
  HGDIOBJ previousSource = SelectObject(source, bitmap);
  BitBlt(memory, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, previousSource);
  DeleteDC(source);
  // GDI may queue drawing calls, so the copy has to be finished before the section's memory is
  // read.
  GdiFlush();

  BITMAP sectionLayout;
  GetObjectW(section, sizeof sectionLayout, &sectionLayout);
  // The row length is rounded up to a multiple of 4: 40 stays 40, while 42 would become 44.
  const shape::BottomUpImage image{
      static_cast<const std::uint8_t*>(bits), size.bmWidth, size.bmHeight,
      (static_cast<std::size_t>(sectionLayout.bmWidthBytes) + 3) & ~static_cast<std::size_t>(3)};
  HRGN result = nullptr;
  // The outline arrives in batches. The first usable part becomes the result; later ones are
  // merged into it and then deleted, as CombineRgn copies their area. If no batch yields a region,
  // the result stays null.
  shape::collectRuns(image, [&](const shape::Batch& batch) {
    HRGN part = regionOfBatch(batch, dx, dy);
    if (!part) return;
    if (!result) {
      result = part;
      return;
    }
    CombineRgn(result, result, part, RGN_OR);
    DeleteObject(part);
  });

  // The section has to leave the device context before it can be deleted. Its pixels are gone
  // after that, but the region holds its own data.
  SelectObject(memory, previous);
  DeleteObject(section);
  DeleteDC(memory);
  return result;
}

bool Form::setShapeAt(const std::u16string& x, const std::u16string& y,
                      const std::u16string& path) {
  Bytes bytes;
  // A file that cannot be read ends the call before the current bitmap and window region are
  // touched.
  if (!file::readWholeFile(path, bytes)) return false;
  if (shapeBitmap_) {
    DeleteObject(shapeBitmap_);
    shapeBitmap_ = nullptr;
  }
  if (!loadShapeBitmap(bytes)) return false;
  HRGN region = regionFromBitmap(shapeBitmap_, text::parseInt(x), text::parseInt(y));
  // Once SetWindowRgn succeeds the system owns the region, so it must not be deleted or used again
  // here.
  if (region) SetWindowRgn(formWindow_, region, TRUE);
  flags_ |= formflag::kShapedWindow;
  return true;
}

bool Form::setShape(const std::u16string& path) { return setShapeAt(u"0", u"0", path); }

bool Form::removeShape() {
  flags_ &= ~formflag::kShapedWindow;
  // A null region gives the window back its full rectangle.
  return SetWindowRgn(formWindow_, nullptr, TRUE) != 0;
}

bool Form::applyAlpha(std::int32_t alpha) {
  // Only the low byte counts, so 256 becomes 0 and -1 becomes 255; a caller that wants clamping
  // has to do it first.
  const auto lowByte = static_cast<BYTE>(alpha & 0xFF);
  // In a transparent form the movie is shown by the player's own layered window, so the opacity
  // goes there and the form window keeps its alpha of zero.
  if (transparent_) return playerWindow_ && player().setAlpha(playerWindow_, lowByte);
  if (!formWindow_) return false;
  const LONG_PTR exStyle = GetWindowLongPtrW(formWindow_, GWL_EXSTYLE);
  // The window must carry the layered style before SetLayeredWindowAttributes can work on it. The
  // style is added on first use and the other extended bits are kept.
  if (!(exStyle & WS_EX_LAYERED))
    SetWindowLongPtrW(formWindow_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  return SetLayeredWindowAttributes(formWindow_, 0, lowByte, LWA_ALPHA) != 0;
}

bool Form::setAlpha(const std::u16string& alpha) { return applyAlpha(text::parseInt(alpha)); }

bool Form::createTransparentWindows() {
  if (!player().isTransparencyAvailable()) return false;
  formWindow_ = CreateWindowExW(WS_EX_LAYERED, kWindowClass, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                placement_.x, placement_.y, placement_.width, placement_.height,
                                ownerWindow_, nullptr, instance_, this);
  if (!formWindow_) return false;
  // The host stands for the form (focus, closing, moving) but shows nothing.
  SetLayeredWindowAttributes(formWindow_, 0, 0, LWA_ALPHA);

  // The player window is a popup owned by the form window and covers the same placement. Being a
  // separate window, it stays visible although its owner is fully transparent.
  playerWindow_ = static_cast<HWND>(player().createPlayerWindow(
      application_.playerContext(), WS_EX_LAYERED, WS_POPUP | kLayerTransparentStyle, placement_.x,
      placement_.y, placement_.width, placement_.height, formWindow_));
  if (!playerWindow_) return false;
  if (isMainForm()) application_.showSplash();

  UpdateWindow(playerWindow_);
  // A form that is not visible stays hidden whatever its start state, and minimized is tested
  // before maximized.
  int show = SW_SHOWNORMAL;
  if (!(flags_ & formflag::kVisible)) {
    show = SW_HIDE;
  } else if (flags_ & formflag::kStartMinimized) {
    show = SW_SHOWMINIMIZED;
  } else if (flags_ & formflag::kStartMaximized) {
    show = SW_SHOWMAXIMIZED;
  }
  ShowWindow(playerWindow_, show);
  // The zero coordinates are ignored because of the no-move and no-size flags; the call changes
  // only the stacking order and does not activate the window.
  SetWindowPos(playerWindow_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // The clamp has to precede applyAlpha, which keeps only the low byte: 256 would otherwise turn
  // into 0 and make the movie invisible instead of opaque.
  if (alpha_ < 0) alpha_ = 0;
  if (alpha_ > 255) alpha_ = 255;
  applyAlpha(alpha_);
  // With a fade-in, currentAlpha_ keeps its earlier value instead of taking the final one here.
  if (!fadeIn_) currentAlpha_ = alpha_;
  // The keyboard focus goes to the form window, which stands for the form even though it shows
  // nothing.
  SetFocus(formWindow_);
  return true;
}

}  // namespace orv
