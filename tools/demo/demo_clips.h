// The short clips of the demonstration folder, one per format and codec.
// Every clip is a tune of its own (tools/testgen MakeMelody).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::demo {

struct Clip {
  std::string name;        // file name, or member name in an archive
  std::string audioType;   // the type name of the plug-in that plays it
  std::string title;       // the title the playlist shows
  std::vector<uint8_t> bytes;
};

inline constexpr double kClipSeconds = 4.0;

// WAVE files: PCM 16-bit stereo, PCM 8-bit mono, IMA ADPCM, Microsoft
// ADPCM, A-law and mu-law.
std::vector<Clip> WaveClips();

// One clip of each other format whose whole file is one item: XA, MGI,
// EAS, CMP, APC, VOC (many block types), MVE and FST.
std::vector<Clip> FormatClips();

// A clip of `kind` ("wav8", "voc", "cmp", "xa", "apc", "wadsfx" for a WAD
// sound lump, "clusfx" for a CLU sound) with the tune of `seed`, named
// `name`; used as archive members.
Clip MemberClip(const std::string& kind, const std::string& name, uint32_t seed);

}  // namespace kvl::demo
