/*
 * Forces the window and its children to repaint, copies the screen area under the window's
 * rectangle into a 24-bit DIB section, then writes the file header, the info header and the pixel
 * rows to the path. The GDI objects are released whether or not the write succeeds.
 */
#include "host/player/window_picture.h"

namespace kvl::player {

bool SaveWindowPicture(HWND window, const char* path) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // Flushes pending GDI drawing so the bits hold the BitBlt result before they are written.
  GdiFlush();
  // Rows are padded to four bytes. For example, a 101-pixel-wide window gives 303 bytes per row,
  // rounded up to 304.
  DWORD stride = ((w * 3 + 3) & ~3), size = stride * h;
  DWORD headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  BITMAPFILEHEADER file{0x4D42, headers + size, 0, 0, headers};
  bi.bmiHeader.biSizeImage = size;
  bool written = false;
  HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out != INVALID_HANDLE_VALUE && bits != nullptr) {
    DWORD n = 0;
    written = WriteFile(out, &file, sizeof file, &n, nullptr) &&
              WriteFile(out, &bi.bmiHeader, sizeof bi.bmiHeader, &n, nullptr) &&
              WriteFile(out, bits, size, &n, nullptr) && n == size;
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return written;
}

}  // namespace kvl::player
