#pragma once
// The stored form of a system image list (a plain strip), checked before the
// system reads it: the system trusts the header and reads as many images,
// of the size it names, as the header claims, past the end of the bitmap
// that follows when the header lies.
//
// The form is a 28-byte header (mark "IL", version, image count, capacity,
// growth, image width and height, background colour, flags, four overlay
// indexes, all little-endian), the image bitmap as a bitmap file (file
// header, information header, a palette for 8 bits or fewer, the rows),
// and, when the flags ask for a mask, the mask bitmap in the same form. The
// bitmaps hold the images four to a row.

#include <cstdint>
#include <span>
#include <string>

// What the header of a sound strip says.
struct TlxImageStripHeader {
  uint16_t Count = 0;
  uint16_t Capacity = 0;
  uint16_t ImageWidth = 0;
  uint16_t ImageHeight = 0;
  uint16_t Flags = 0;
};

// Images per row of a stored strip's bitmaps.
inline constexpr int32_t lxImageStripColumns = 4;

// Checks `bytes`, the whole stored strip: the mark and version, a count
// within the capacity, a non-empty image size, and bitmaps (image, and mask
// when the flags ask for one) whose headers are sound, whose rows are all
// there, and which hold that many images of that size. Answers the header,
// or throws EReadError naming what is wrong.
TlxImageStripHeader lxCheckImageStrip(std::span<const uint8_t> bytes);
