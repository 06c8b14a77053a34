// The "[CD]" marker of playlist files: resource paths on a CD drive are
// saved with the marker in place of the drive and loaded onto the chosen
// CD drive. Platform-free; the Windows side lists the CD drives.
#pragma once

#include <string>
#include <string_view>

namespace kvl::player {

inline constexpr std::string_view kCdMarker = "[CD]";

// "X:" for the CD drive at `index` in `cdLetters` (the CD drives' letters
// from A to Z), empty when there is no such drive.
std::string CdDriveRoot(std::string_view cdLetters, int index);

// Saving with PutCD on: a path whose first two characters name a CD drive
// ("E:" with E in `cdLetters`) becomes "[CD]" + the rest of the path.
std::string PathWithCdMarker(std::string_view path, std::string_view cdLetters);

// Loading with TreatCD on: when "[CD]" stands at the very start of the path
// or right after a space, the path becomes `cdRoot` + the text after the
// marker (text before it is dropped); otherwise it is unchanged.
std::string PathWithCdDrive(std::string_view path, std::string_view cdRoot);

}  // namespace kvl::player
