// A list stored as the plain toolkit list keeps it (the system's own strip,
// "Bitmap") read into a TlxImageList of 250 and of 2,000 images of 16 x 16,
// against reading that strip's pixels, image and mask, once (the baseline).
// The system's own read of the same strip runs as well, as a figure beside
// them: the load contains it, and no work of the list's can undercut it;
// it is the baseline of nothing.
#include <benchmark/benchmark.h>
#include <windows.h>
// ImageList_Write takes a COM stream.
#include <objidl.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/stream_adapter.h"
#include "tests/ui/foundation/bitmaps/strip_storing_image_list.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"
#include "ui/foundation/bitmaps/pixel_access_win.h"

namespace {

constexpr int32_t kSize = 16;

void FillStrip(TlxImageList& list, int32_t count) {
  TBitmap strip(kSize * count, kSize, pf24bit);
  for (int32_t k = 0; k < count; ++k) {
    strip.Canvas().Brush().SetColor(RGB(k % 251, k % 241, 7));
    strip.Canvas().FillRect(TRect(k * kSize, 0, (k + 1) * kSize, kSize));
  }
  list.AddImage(strip, nullptr);
}

std::vector<uint8_t> StoredList(int32_t count) {
  bitmaps_test::StripStoringImageList source(nullptr);
  FillStrip(source, count);
  TMemoryStream stream;
  stream.WriteComponent(source);
  return stream.Bytes();
}

void BM_StripLoad(benchmark::State& state) {
  const std::vector<uint8_t> stored = StoredList(static_cast<int32_t>(state.range(0)));
  // The stored form is made once: only reading it is timed.
  TMemoryStream stream;
  stream.WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
  for (auto _ : state) {
    stream.SetPosition(0);
    auto list = std::make_unique<TlxImageList>(nullptr);
    stream.ReadComponent(list.get());
    benchmark::DoNotOptimize(list->ImageInfo().Count());
    // Freeing the list is no part of loading it.
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
}

void BM_StripLoadBaseline(benchmark::State& state) {
  TlxImageList list(nullptr);
  FillStrip(list, static_cast<int32_t>(state.range(0)));
  IMAGEINFO info{};
  ImageList_GetImageInfo(list.Handle(), 0, &info);
  for (auto _ : state) {
    const TlxPixelImage image = lxReadSystemBitmapPixels(info.hbmImage);
    const TlxPixelImage mask = lxReadSystemBitmapPixels(info.hbmMask);
    benchmark::DoNotOptimize(image.Pixels.data());
    benchmark::DoNotOptimize(mask.Pixels.data());
  }
}

void BM_StripSystemReadFigure(benchmark::State& state) {
  TlxImageList list(nullptr);
  FillStrip(list, static_cast<int32_t>(state.range(0)));
  TMemoryStream strip;
  auto* writer = new TStreamAdapter(strip);
  writer->AddRef();
  ImageList_Write(list.Handle(), writer);
  writer->Release();
  for (auto _ : state) {
    strip.SetPosition(0);
    auto* reader = new TStreamAdapter(strip);
    reader->AddRef();
    HIMAGELIST read = ImageList_Read(reader);
    reader->Release();
    benchmark::DoNotOptimize(read);
    ImageList_Destroy(read);
  }
}

}  // namespace

BENCHMARK(BM_StripSystemReadFigure)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripLoadBaseline)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripLoad)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
