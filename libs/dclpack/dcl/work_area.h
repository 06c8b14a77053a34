// Places a routine's state in the caller's work area, aligned for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace kvl::dcl {

// The state must fit even when the area starts at the worst alignment.
template <typename State>
constexpr bool FitsWorkArea(size_t work_size) {
  return sizeof(State) + alignof(State) - 1 <= work_size;
}

template <typename State>
State* PlaceState(char* work_buf) {
  static_assert(std::is_trivially_destructible_v<State>);
  auto address = reinterpret_cast<uintptr_t>(work_buf);
  address = (address + alignof(State) - 1) & ~uintptr_t(alignof(State) - 1);
  return new (reinterpret_cast<void*>(address)) State;
}

}  // namespace kvl::dcl
