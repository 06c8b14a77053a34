// What a progress bar and its percent label show. Platform-free.
#pragma once

#include <cstdint>
#include <string>

namespace kvl::ui {

// The label of a bar that was just reset.
inline constexpr const char* kResetPercentLabel = "0%  ";

// 100 x done / total rounded to the nearest integer, through a 64-bit
// product; 0 when the total is 0, at most 100.
uint32_t BarPercent(uint32_t done, uint32_t total);

// "<p>% ".
std::string PercentLabel(uint32_t percent);

}  // namespace kvl::ui
