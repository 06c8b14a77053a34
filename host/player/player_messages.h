// The messages the playback thread posts to the play window.
#pragma once

#include <windows.h>

namespace kvl::player {

inline constexpr UINT PM_ITEM_END = WM_USER + 9;     // the item ended; the thread has returned
inline constexpr UINT PM_PAUSED_TICK = WM_USER + 10; // about every 10 ms while paused
inline constexpr UINT PM_POSITION = WM_USER + 11;    // wParam: time (ms), lParam: the node's Time

}  // namespace kvl::player
