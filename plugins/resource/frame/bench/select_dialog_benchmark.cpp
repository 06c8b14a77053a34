// The selection dialog at size: the time from ListEntries until the dialog
// reports "Ready" (the list filled, the dialog usable) for WADs of 4000 and
// 16000 lumps and a GRP of 8000 members with 8000 different extensions;
// beside it, in the same run, a bare list box of the same size filled with
// the same number of lines with its drawing off. Run under Wine on a
// display (Xvfb), with KVL_DIST naming the dist directory of the plug-ins.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/dialog_driver.h"
#include "plugins/resource/frame/tests/archive_dll.h"
#include "tools/testgen/archive_builder.h"

namespace {

using kvl::testgen::ArchiveKind;
using kvl::testgen::ArchiveMember;

double Seconds(LARGE_INTEGER from) {
  LARGE_INTEGER now, rate;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&rate);
  return double(now.QuadPart - from.QuadPart) / double(rate.QuadPart);
}

std::string StatusText(HWND dialog) {
  char text[256] = {};
  SendDlgItemMessageA(dialog, 1006, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  return text;
}

// Seconds until the plug-in's dialog is ready; -1 when it did not appear.
double DialogSeconds(const char* dll, const char* section, const char* caption, ArchiveKind kind,
                     const std::vector<ArchiveMember>& members) {
  kvl::test::ArchiveDll d(dll, kvl::test::ArchiveIni(section, true, true));
  std::string path = d.Dir().File("x.dat");
  kvl::test::WriteFileBytes(path, kvl::testgen::BuildArchive(kind, members));
  LARGE_INTEGER start;
  double ready = -1;
  QueryPerformanceCounter(&start);
  bool shown = kvl::test::DriveDialog(
      std::string(caption) + "x.dat",
      [&](HWND dialog) {
        kvl::test::WaitFor([&] { return StatusText(dialog) == "Ready"; }, 1);
        ready = Seconds(start);
        kvl::test::PressButton(dialog, IDCANCEL);
      },
      [&] { d.List(path); });
  return shown ? ready : -1;
}

// The peer: a visible list box of the dialog's styles filled with `count`
// lines with its drawing off, then drawn once.
double BareListSeconds(size_t count) {
  HWND list = CreateWindowA("LISTBOX", "",
                            WS_POPUP | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_HASSTRINGS | LBS_USETABSTOPS |
                                LBS_NOINTEGRALHEIGHT,
                            0, 0, 400, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  SendMessageA(list, LB_INITSTORAGE, count, count * 25);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  char line[64];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "M%05zu.SND\t0 KB", i);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  double seconds = Seconds(start);
  DestroyWindow(list);
  return seconds;
}

std::vector<ArchiveMember> DistinctExtensions(uint32_t count) {
  std::vector<ArchiveMember> members;
  const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (uint32_t i = 0; i < count; ++i) {
    std::string ext = {digits[i / 1296 % 36], digits[i / 36 % 36], digits[i % 36]};
    members.push_back({"F" + std::to_string(i) + "." + ext, {1}});
  }
  return members;
}

}  // namespace

int main() {
  const char* wad = "OWZ WAD Resource File Plug-In";
  const char* grp = "OWZ GRP Resource File Plug-In";
  for (uint32_t n : {4000u, 16000u}) {
    std::printf("WAD of %u lumps: dialog ready %.2f s; bare list box, redraw off: %.3f s\n", n,
                DialogSeconds("wadarc.dll", wad, "Select lumps to process from archive: ", ArchiveKind::Wad,
                              kvl::testgen::NumberedMembers(n, 16)),
                BareListSeconds(n));
  }
  std::printf("GRP of 8000 members, 8000 extensions: dialog ready %.2f s; bare list box, redraw off: %.3f s\n",
              DialogSeconds("grparc.dll", grp, "Select files to process from archive: ", ArchiveKind::Grp,
                            DistinctExtensions(8000)),
              BareListSeconds(8000));
  return 0;
}
