// The selection dialog at size, for WADs of 4000 and 16000 lumps and a GRP
// of 8000 members with 8000 different extensions:
// - ready: the time from ListEntries until the dialog reports "Ready" (the
//   list filled);
// - first input: the time from ListEntries until the dialog's thread takes
//   the first input, a Cancel posted the moment the dialog exists, out of
//   its message queue (what a user who clicks at once waits for);
// - returned: until ListEntries returns after that Cancel.
// Beside them, in the same run, a bare list box of the same size filled
// with the same number of lines with its drawing off: the time to fill and
// draw it, and the time from creating it, shown, until it takes a posted
// message, and the time to hide it again. Run under Wine on a display (Xvfb), with KVL_DIST naming the
// dist directory of the plug-ins.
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

// When this thread's message loop took a posted Cancel out of its queue.
LARGE_INTEGER g_start;
double g_cancel_taken = -1;

LRESULT CALLBACK NoteCancel(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_COMMAND && LOWORD(msg->wParam) == IDCANCEL &&
      g_cancel_taken < 0) {
    g_cancel_taken = Seconds(g_start);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct DialogTimes {
  double ready = -1, firstInput = -1, returned = -1;
};

// Lists `members` through the plug-in's dialog. With `atOnce` the Cancel is
// posted as soon as the dialog exists, else once it reads "Ready".
DialogTimes DialogSeconds(const char* dll, const char* section, const char* caption, ArchiveKind kind,
                          const std::vector<ArchiveMember>& members, bool atOnce) {
  kvl::test::ArchiveDll d(dll, kvl::test::ArchiveIni(section, true, true));
  std::string path = d.Dir().File("x.dat");
  kvl::test::WriteFileBytes(path, kvl::testgen::BuildArchive(kind, members));
  DialogTimes t;
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, NoteCancel, nullptr, GetCurrentThreadId());
  g_cancel_taken = -1;
  QueryPerformanceCounter(&g_start);
  bool shown = kvl::test::DriveDialog(
      std::string(caption) + "x.dat",
      [&](HWND dialog) {
        if (!atOnce) {
          kvl::test::WaitFor([&] { return StatusText(dialog) == "Ready"; }, 1);
          t.ready = Seconds(g_start);
        }
        kvl::test::PressButton(dialog, IDCANCEL);
      },
      [&] {
        d.List(path);
        t.returned = Seconds(g_start);
      });
  UnhookWindowsHookEx(hook);
  t.firstInput = g_cancel_taken;
  return shown ? t : DialogTimes{};
}

void PrintDialog(const char* what, const char* dll, const char* section, const char* caption, ArchiveKind kind,
                 const std::vector<ArchiveMember>& members) {
  DialogTimes ready = DialogSeconds(dll, section, caption, kind, members, false);
  DialogTimes atOnce = DialogSeconds(dll, section, caption, kind, members, true);
  std::printf("%s: dialog ready %.2f s; cancelled at once: first input %.2f s, returned %.2f s\n", what,
              ready.ready, atOnce.firstInput, atOnce.returned);
}

// The peer: a visible list box of the dialog's styles filled with `count`
// lines with its drawing off, then drawn once. `fill` is the time to fill
// and draw it; `firstInput` the time from creating it until a message
// posted to it right after is taken out of the queue; `hidden` the time
// to hide it.
struct BareTimes {
  double fill = -1, firstInput = -1, hidden = -1;
};

BareTimes BareListSeconds(size_t count) {
  LARGE_INTEGER created;
  QueryPerformanceCounter(&created);
  HWND list = CreateWindowA("LISTBOX", "",
                            WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_HASSTRINGS |
                                LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT,
                            0, 0, 400, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PostMessageA(list, WM_NULL, 0, 0);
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
  BareTimes t;
  t.fill = Seconds(start);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.hwnd == list && msg.message == WM_NULL) break;
    DispatchMessageA(&msg);
  }
  t.firstInput = Seconds(created);
  QueryPerformanceCounter(&start);
  ShowWindow(list, SW_HIDE);
  t.hidden = Seconds(start);
  DestroyWindow(list);
  return t;
}

void PrintBare(size_t count) {
  BareTimes t = BareListSeconds(count);
  std::printf("  bare list box of %zu lines, redraw off: filled %.3f s, first input %.2f s, hidden %.2f s\n",
              count, t.fill, t.firstInput, t.hidden);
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
    std::string what = "WAD of " + std::to_string(n) + " lumps";
    PrintDialog(what.c_str(), "wadarc.dll", wad, "Select lumps to process from archive: ", ArchiveKind::Wad,
                kvl::testgen::NumberedMembers(n, 16));
    PrintBare(n);
  }
  PrintDialog("GRP of 8000 members, 8000 extensions", "grparc.dll", grp, "Select files to process from archive: ",
              ArchiveKind::Grp, DistinctExtensions(8000));
  PrintBare(8000);
  return 0;
}
