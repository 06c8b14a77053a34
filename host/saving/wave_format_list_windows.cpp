/*
 * Builds the wave-format list from Audio Compression Manager tag enumeration and fills and reads
 * combo boxes from it. WaveFormatList seeds PCM and lets the AddTag callback append every other
 * tag. The combo functions rely on item indices matching list order, with each item's data holding
 * its tag.
 */
#include "host/saving/wave_format_list.h"

#include <windows.h>

#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

namespace kvl::saving {
namespace {

// The list arrives through the instance value. PCM is skipped because it is already first, and any
// exception is turned into FALSE, which stops enumeration instead of crossing the C callback.
BOOL CALLBACK AddTag(HACMDRIVERID, LPACMFORMATTAGDETAILSA details, DWORD_PTR instance, DWORD) try {
  auto* list = reinterpret_cast<std::vector<WaveFormatEntry>*>(instance);
  if (details->dwFormatTag != WAVE_FORMAT_PCM) {
    list->push_back({details->dwFormatTag, std::string(details->szFormatTag)});
  }
  return TRUE;
} catch (...) {
  return FALSE;
}

}  // namespace

std::vector<WaveFormatEntry> WaveFormatList() {
  std::vector<WaveFormatEntry> list{{WAVE_FORMAT_PCM, "PCM"}};
  ACMFORMATTAGDETAILSA details{};
  details.cbStruct = sizeof details;
  // A null driver enumerates all drivers. The result is ignored, so a failed enumeration leaves
  // PCM alone.
  acmFormatTagEnumA(nullptr, &details, AddTag, reinterpret_cast<DWORD_PTR>(&list), 0);
  return list;
}

void FillWaveFormatCombo(HWND combo, uint32_t tag) {
  const std::vector<WaveFormatEntry> list = WaveFormatList();
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const WaveFormatEntry& entry : list) {
    const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
    // Item data is set only for items that were actually added.
    if (index >= 0) SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), entry.tag);
  }
  // The list index is used as the combo index, which holds only in an unsorted combo; unknown tags
  // select index 0, PCM.
  SendMessageA(combo, CB_SETCURSEL, WaveFormatIndex(list, tag), 0);
}

uint32_t SelectedWaveFormatTag(HWND combo) {
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return WAVE_FORMAT_PCM;
  const LRESULT tag = SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // A failed item-data read also falls back to PCM.
  return tag == CB_ERR ? WAVE_FORMAT_PCM : static_cast<uint32_t>(tag);
}

}  // namespace kvl::saving
