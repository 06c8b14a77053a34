// The wave-format list of the template dialog, the single-file convert
// dialog and the options dialog's saving page: "PCM" (tag 1) first, then
// every format tag the Audio Compression Manager enumerates over all its
// drivers, except tag 1, with the manager's name, in enumeration order.
// Where there is no such manager the list is "PCM" alone.
#pragma once

#include "plugin/kvl_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::saving {

struct WaveFormatEntry {
  uint32_t tag;
  std::string name;
};

std::vector<WaveFormatEntry> WaveFormatList();

// Index of the first entry carrying tag, or 0 (the "PCM" entry) when none does.
size_t WaveFormatIndex(const std::vector<WaveFormatEntry>& list, uint32_t tag);

// Windows only: fills a combo box with the list (each item's data is its tag) and selects tag.
void FillWaveFormatCombo(HWND combo, uint32_t tag);

// The tag of the combo's selected entry; 1 (PCM) when nothing is selected.
uint32_t SelectedWaveFormatTag(HWND combo);

}  // namespace kvl::saving
