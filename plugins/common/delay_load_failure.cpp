// What happens when a system DLL that a module loads at its first call, or
// one of its functions, is missing: the process names both and ends, instead
// of the runtime's unhandled exception. Linked into every module of the
// flavours that load DLLs that way; uses kernel32 only, since the missing DLL
// may be user32.
#include <windows.h>
#include <delayimp.h>

#include <cstdio>

namespace {

void DescribeFailure(unsigned notify, const DelayLoadInfo& info, char* text, size_t size) {
  char function[32];
  const char* name = function;
  if (info.dlp.fImportByName) {
    name = info.dlp.szProcName;
  } else {
    std::snprintf(function, sizeof function, "#%lu", static_cast<unsigned long>(info.dlp.dwOrdinal));
  }
  if (notify == dliFailLoadLib) {
    std::snprintf(text, size, "Cannot load the system library %s (needed for %s).", info.szDll, name);
  } else {
    std::snprintf(text, size, "The system library %s has no function %s.", info.szDll, name);
  }
}

bool IsWindowProgram() {
  auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

void WriteToStandardError(const char* text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(err, text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
  WriteFile(err, "\r\n", 2, &written, nullptr);
}

// A window program shows the text in a message box when user32 can be had.
void ShowMessageBox(const char* text) {
  using MessageBoxProc = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
  HMODULE user32 = LoadLibraryA("user32.dll");
  if (user32 == nullptr) return;
  auto show = reinterpret_cast<MessageBoxProc>(
      reinterpret_cast<void*>(GetProcAddress(user32, "MessageBoxA")));
  if (show != nullptr) show(nullptr, text, "Kavrel", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

FARPROC WINAPI OnDelayLoadFailure(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliFailLoadLib && notify != dliFailGetProc) return nullptr;
  char text[512];
  DescribeFailure(notify, *info, text, sizeof text);
  WriteToStandardError(text);
  if (IsWindowProgram()) ShowMessageBox(text);
  ExitProcess(1);
}

}  // namespace

extern "C" PfnDliHook __pfnDliFailureHook2 = OnDelayLoadFailure;
