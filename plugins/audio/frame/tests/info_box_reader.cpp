/*
 * Implements the InfoBox text reader as a message-only window. The window procedure finds its
 * reader through GWLP_USERDATA, which is stored when WM_NCCREATE arrives. The constructor marks
 * the window with the frame's text property, so texts arrive as WM_COPYDATA instead of in a
 * dialog. Each text is kept until Take hands it over.
 */
#include "plugins/audio/frame/tests/info_box_reader.h"

#include "plugins/audio/frame/info_box.h"
#include "tests/support/windows_test_support.h"

namespace kvl::test {

namespace {

constexpr char kClass[] = "KvlTestInfoBoxReader";

}  // namespace

InfoBoxReader::InfoBoxReader() {
  window_ = CreateMessageWindow(kClass, Proc, this);
  // The value is nonzero because a property that reads back as null looks the same as a missing
  // one.
  SetPropA(window_, audio::kInfoBoxTextProperty, reinterpret_cast<HANDLE>(1));
}

InfoBoxReader::~InfoBoxReader() {
  RemovePropA(window_, audio::kInfoBoxTextProperty);
  DestroyWindow(window_);
}

std::vector<InfoBoxText> InfoBoxReader::Take() {
  std::vector<InfoBoxText> texts;
  // Swapping leaves texts_ empty, so the next Take returns only texts that arrive later.
  texts.swap(texts_);
  return texts;
}

LRESULT CALLBACK InfoBoxReader::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (message == WM_COPYDATA) {
    auto* reader = reinterpret_cast<InfoBoxReader*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (reader != nullptr && data->lpData != nullptr && data->cbData != 0) {
      const char* text = static_cast<const char*>(data->lpData);
      // The final counted byte is dropped as the terminator, so "abc" sent as 4 bytes is kept as
      // "abc".
      reader->texts_.push_back({data->dwData == audio::kInfoBoxWarning, std::string(text, data->cbData - 1)});
    }
    // Reports the message as handled even when it was skipped.
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kvl::test
