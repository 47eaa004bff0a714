/*
 * Draws a button's image and caption, preparing the images on demand and keeping them in image
 * lists shared by glyphs of equal size. DrawGlyphAndCaption measures the caption, has both parts
 * placed, and asks GetGlyphImageIndex for the state's image. The first request for a kind renders
 * an image and mask from the bitmap or the caller's image list and stores them in a slot. Changes
 * to the source pass through Changed, which gives the slots back, so the next draw renders anew.
 */
#include "editors/kinds/button/button_glyph_win.h"

#include <algorithm>

#include "editors/kinds/button/glyph_layout.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/canvas.h"

namespace {

// The values index glyph_indexes_ and also number the cells of a bitmap from left to right, so
// their order must stay.
enum TGlyphKind : int32_t { kGlyphUp, kGlyphDisabled, kGlyphDown, kGlyphExclusive };

std::unique_ptr<TlxGlyphCache>& CacheSlot() {
  static std::unique_ptr<TlxGlyphCache> cache;
  return cache;
}

TlxGlyphCache& EnsureCache() {
  std::unique_ptr<TlxGlyphCache>& cache = CacheSlot();
  if (!cache)
    cache = std::make_unique<TlxGlyphCache>();
  return *cache;
}

// The live glyphs: the cache lives while any of them does or lists remain.
int32_t& GlyphCount() {
  static int32_t count = 0;
  return count;
}

void FreeCacheWhenUnused() {
  std::unique_ptr<TlxGlyphCache>& cache = CacheSlot();
  // Both conditions matter: a glyph without images still counts, and a list still in the cache
  // must not be freed under its users.
  if (cache && GlyphCount() == 0 && cache->IsEmpty())
    cache.reset();
}

void FillWith(TBitmap& bitmap, TColor color) {
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
}

// A monochrome mask of `image`: white where it shows its transparent colour
// (a colour-to-monochrome copy turns the background colour white).
void MakeMask(TBitmap& image, TColor transparent, TBitmap& mask) {
  mask.SetMonochrome(true);
  mask.SetSize(image.Width(), image.Height());
  HDC image_dc = image.Canvas().Handle();
  // The image's background colour decides which pixels turn white in the copy. It is restored
  // because the DC belongs to the image's canvas.
  const COLORREF saved = SetBkColor(image_dc, ColorToColorRef(transparent));
  BitBlt(mask.Canvas().Handle(), 0, 0, image.Width(), image.Height(), image_dc, 0, 0, SRCCOPY);
  SetBkColor(image_dc, saved);
}

}  // namespace

// --- TlxGlyphList ------------------------------------------------------------------------------

TlxGlyphList::TlxGlyphList(int32_t width, int32_t height) : TlxImageList(width, height) {}

int32_t TlxGlyphList::AddMasked(TBitmap& image, TBitmap& mask) {
  // A free slot is reused before the list grows. With slots used, free, used, the image replaces
  // number 1; with all three used, it is appended as number 3.
  const auto free_slot = std::find(used_.begin(), used_.end(), false);
  int32_t index = static_cast<int32_t>(free_slot - used_.begin());
  if (free_slot == used_.end()) {
    index = AddImage(image, &mask);
    if (index < 0)
      return -1;
    used_.resize(static_cast<size_t>(index) + 1, false);
  } else {
    ReplaceImage(index, image, &mask);
  }
  used_[static_cast<size_t>(index)] = true;
  ++used_count_;
  return index;
}

// Indexes of -1, held for kinds not yet prepared, are accepted and ignored. The picture itself
// stays in the list, since removing it would shift the indexes other glyphs hold.
void TlxGlyphList::ReleaseSlot(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(used_.size()) || !used_[static_cast<size_t>(index)])
    return;
  used_[static_cast<size_t>(index)] = false;
  --used_count_;
}

// --- TlxGlyphCache -----------------------------------------------------------------------------

TlxGlyphList* TlxGlyphCache::GetList(int32_t width, int32_t height) {
  for (auto it = lists_.rbegin(); it != lists_.rend(); ++it) {
    if ((*it)->Width() == width && (*it)->Height() == height)
      return it->get();
  }
  // The lists are held by pointer, so a TlxGlyphList* kept by a glyph stays valid when this vector
  // grows.
  lists_.push_back(std::make_unique<TlxGlyphList>(width, height));
  return lists_.back().get();
}

void TlxGlyphCache::ReleaseList(TlxGlyphList* list) {
  // A list with used slots still serves some glyph, so only the release of its last slot lets it
  // go.
  if (list == nullptr || list->UsedCount() != 0)
    return;
  std::erase_if(lists_, [list](const std::unique_ptr<TlxGlyphList>& item) { return item.get() == list; });
}

TlxGlyphCache* lxGlyphCache() { return CacheSlot().get(); }

// --- TlxButtonGlyph::TlxImageInfo ------------------------------------------------------------

TlxButtonGlyph::TlxImageInfo::TlxImageInfo(std::function<void()> changed)
    : glyph_(std::make_unique<TBitmap>()), changed_(std::move(changed)) {
  // The handler captures this, so the object must stay at its address while the bitmap can report
  // changes.
  glyph_->OnChange = [this](TObject*) { changed_(); };
}

bool TlxButtonGlyph::TlxImageInfo::HasGlyphBitmap() const { return !glyph_->Empty(); }

void TlxButtonGlyph::TlxImageInfo::SetImages(TCustomImageList* value) {
  if (value == images_)
    return;
  images_ = value;
  // The bitmap takes precedence over the image list, so a new list matters only without a bitmap
  // and with an index set.
  if (!HasGlyphBitmap() && image_index_ != -1)
    changed_();
}

void TlxButtonGlyph::TlxImageInfo::SetImageIndex(int32_t value) {
  if (value == image_index_)
    return;
  image_index_ = value;
  if (!HasGlyphBitmap() && images_ != nullptr)
    changed_();
}

bool TlxButtonGlyph::TlxImageInfo::IsImagePresent() const {
  if (HasGlyphBitmap())
    return true;
  return images_ != nullptr && image_index_ >= 0 && image_index_ < images_->Count();
}

TSize TlxButtonGlyph::TlxImageInfo::ImageSize() const {
  if (HasGlyphBitmap())
    return TSize{glyph_->Width(), glyph_->Height()};
  if (IsImagePresent())
    return TSize{images_->Width(), images_->Height()};
  return TSize{0, 0};
}

// --- TlxButtonGlyph ----------------------------------------------------------------------------

TlxButtonGlyph::TlxButtonGlyph() : image_info_(std::make_unique<TlxImageInfo>([this] { Changed(); })) {
  ++GlyphCount();
  EnsureCache();
}

TlxButtonGlyph::~TlxButtonGlyph() {
  // Detached first, so that freeing the bitmap cannot call Changed on a partly destroyed object.
  image_info_->Glyph()->OnChange = nullptr;
  // The slots must go back before the count drops and the cache is tested, or the cache would
  // still hold this glyph's list.
  ReleaseImages();
  --GlyphCount();
  FreeCacheWhenUnused();
}

void TlxButtonGlyph::SetGlyph(TBitmap* value) {
  TBitmap* glyph = image_info_->Glyph();
  if (value == nullptr)
    glyph->SetSize(0, 0);
  else
    glyph->Assign(value);
  const int32_t count = value == nullptr ? 1 : lxGlyphCountOfBitmap(value->Width(), value->Height());
  // An unchanged count returns early there, so dropping the old images then depends on the
  // bitmap's own OnChange.
  SetNumGlyphs(count);
}

void TlxButtonGlyph::SetNumGlyphs(int32_t value) {
  value = std::clamp(value, 1, 4);
  if (value == num_glyphs_)
    return;
  num_glyphs_ = value;
  Changed();
}

TSize TlxButtonGlyph::GlyphSize() const {
  const TSize size = image_info_->ImageSize();
  // The images stand side by side: a 64 by 16 bitmap with four glyphs gives 16 by 16.
  return TSize{size.cx / num_glyphs_, size.cy};
}

TRect TlxButtonGlyph::GetCaptionInsets(TButtonLayout /*layout*/) const {
  if (IsImagePresent())
    return TRect();
  // These are distances from the sides, not a rectangle: 1 pixel on the left and 2 on the right,
  // for a caption without an image.
  return TRect(1, 0, 2, 0);
}

void TlxButtonGlyph::Changed() {
  // The images go before the listener runs, so a repaint from inside OnChange already renders the
  // new ones.
  ReleaseImages();
  if (OnChange)
    OnChange();
}

void TlxButtonGlyph::ReleaseImages() {
  if (glyph_list_ != nullptr) {
    for (int32_t& index : glyph_indexes_) {
      glyph_list_->ReleaseSlot(index);
      index = -1;
    }
    // lxGlyphCache returns null when no cache exists. ReleaseList keeps the list if another glyph
    // still uses it.
    if (TlxGlyphCache* cache = lxGlyphCache())
      cache->ReleaseList(glyph_list_);
    glyph_list_ = nullptr;
  }
  glyph_indexes_.fill(-1);
}

int32_t TlxButtonGlyph::KindOfState(TlxButtonState state, int32_t num_glyphs) {
  switch (state) {
    case lxbsPressed:
      // A pressed image is the third cell, so bitmaps with one or two cells show the normal image
      // instead.
      return num_glyphs < 3 ? kGlyphUp : kGlyphDown;
    case lxbsDisabled:
      return kGlyphDisabled;
    default:
      return kGlyphUp;
  }
}

int32_t TlxButtonGlyph::GetGlyphImageIndex(TlxButtonState state) {
  if (!IsImagePresent())
    return -1;
  const int32_t kind = KindOfState(state, num_glyphs_);
  // A failed preparation also leaves -1, so it is tried again on the next request.
  if (glyph_indexes_[static_cast<size_t>(kind)] == -1)
    glyph_indexes_[static_cast<size_t>(kind)] = PrepareImage(kind);
  return glyph_indexes_[static_cast<size_t>(kind)];
}

void TlxButtonGlyph::MakeImageFromGlyph(int32_t kind, TBitmap& image, TBitmap& mask) {
  TBitmap& glyph = *image_info_->Glyph();
  const TColor transparent = glyph.TransparentColor();
  const TSize size = GlyphSize();
  const TRect cell(0, 0, size.cx, size.cy);
  // With a single glyph there is no disabled cell to copy, so the disabled look is drawn from the
  // normal image.
  if (kind == kGlyphDisabled && num_glyphs_ == 1) {
    // The library's disabled look, drawn over the transparent colour so that
    // the mask keeps the background out.
    FillWith(image, transparent);
    TlxCanvas canvas(image.Canvas());
    canvas.DrawGlyphBitmap(0, 0, glyph, false, transparent);
    MakeMask(image, transparent, mask);
    return;
  }
  // A kind without its own cell falls back to cell 0. With three glyphs 16 pixels wide, kind 2
  // copies the columns from 32 up to 48.
  const int32_t number = kind < num_glyphs_ ? kind : 0;
  image.Canvas().CopyRect(cell, glyph.Canvas(), cell.Offset(number * size.cx, 0));
  image.SetTransparentColor(transparent);
  MakeMask(image, transparent, mask);
  glyph.Dormant();
}

void TlxButtonGlyph::MakeImageFromList(int32_t kind, TBitmap& image, TBitmap& mask) {
  TCustomImageList& images = *image_info_->Images();
  const int32_t index = image_info_->ImageIndex();
  if (kind == kGlyphDisabled) {
    // Pixels left in the key colour become the mask's background, so the area the list does not
    // paint stays see-through.
    constexpr TColor kKey = clFuchsia;
    FillWith(image, kKey);
    images.Draw(image.Canvas(), 0, 0, index, false);
    MakeMask(image, kKey, mask);
    return;
  }
  // The image over the key colour, masked by the list's own mask.
  constexpr TColor kKey = clFuchsia;
  FillWith(image, kKey);
  images.Draw(image.Canvas(), 0, 0, index, true);
  MakeMask(image, kKey, mask);
}

int32_t TlxButtonGlyph::PrepareImage(int32_t kind) {
  const TSize size = GlyphSize();
  // The division in GlyphSize can give zero: a bitmap 3 pixels wide with four glyphs has cells of
  // width 0 and no image.
  if (size.cx <= 0 || size.cy <= 0)
    return -1;
  TBitmap image(size.cx, size.cy);
  TBitmap mask;
  if (image_info_->Glyph()->Empty())
    MakeImageFromList(kind, image, mask);
  else
    MakeImageFromGlyph(kind, image, mask);
  // The kinds of one glyph share a size and therefore a list. A change of size passes through
  // Changed, which resets the pointer.
  if (glyph_list_ == nullptr)
    glyph_list_ = EnsureCache().GetList(size.cx, size.cy);
  return glyph_list_->AddMasked(image, mask);
}

void TlxButtonGlyph::DrawGlyphAndCaption(TlxCanvas& canvas, const TRect& client, const TPoint& offset,
                                         const std::string& caption, TButtonLayout layout, int32_t margin,
                                         int32_t spacing, TlxButtonState state, UINT bidi_flags, bool /*is_themed*/,
                                         bool word_wrap) {
  const bool has_image = IsImagePresent();
  // A caption beside an image is not wrapped, even when word_wrap is set.
  const bool wraps = word_wrap && !has_image;
  const std::u16string text = Utf8ToUtf16(caption);
  TlxGlyphCaptionInput input;
  input.Client = client;
  input.Offset = offset;
  input.GlyphSize = has_image ? GlyphSize() : TSize{0, 0};
  // The cast relies on both enumerations numbering their sides alike.
  input.Side = static_cast<TlxGlyphSide>(layout);
  input.Margin = margin;
  input.Spacing = spacing;
  input.RightToLeft = (bidi_flags & DT_RIGHT) != 0;
  const UINT text_flags = bidi_flags | (wraps ? DT_WORDBREAK : 0u);
  if (!text.empty()) {
    const TRect insets = GetCaptionInsets(layout);
    // The text may use the client width less the insets: a client 75 wide without an image
    // measures from 1 to 73. DT_CALCRECT then fits the rectangle to the text, and the same
    // text_flags must be used for drawing or the placement would not match.
    RECT measured{insets.Left, insets.Top, client.Width() - insets.Right, insets.Top};
    DrawTextW(canvas.Handle(), reinterpret_cast<LPCWSTR>(text.c_str()), -1, &measured, DT_CALCRECT | text_flags);
    input.HasCaption = true;
    input.Insets = insets;
    input.MeasuredText = measured;
  }
  const TlxGlyphCaptionPlacement placement = lxPlaceGlyphAndCaption(input);

  if (has_image) {
    // This call may create glyph_list_, so the pointer is tested only afterwards.
    const int32_t index = GetGlyphImageIndex(state);
    if (index >= 0 && glyph_list_ != nullptr)
      glyph_list_->Draw(canvas.Canvas(), placement.GlyphPos.X, placement.GlyphPos.Y, index, true);
  }
  if (text.empty())
    return;
  // A clear brush keeps the text from painting a background over the button face; the scope exit
  // gives the caller's canvas its style back.
  const TBrushStyle saved_style = canvas.Brush().Style();
  TScopeExit restore_brush([&canvas, saved_style] { canvas.Brush().SetStyle(saved_style); });
  canvas.Brush().SetStyle(bsClear);
  // DT_VCENTER works only together with DT_SINGLELINE; without that in bidi_flags, the vertical
  // position comes from the placed rectangle alone.
  const UINT flags = DT_CENTER | DT_VCENTER | text_flags;
  // A disabled caption looks engraved: a highlight copy goes one pixel right and down first, then
  // the caption in the canvas's own font colour covers it. The reverse order would put the
  // highlight on top.
  if (state == lxbsDisabled) {
    const TColor font_color = canvas.Font().Color();
    canvas.Font().SetColor(clBtnHighlight);
    RECT shadow = placement.TextRect.Offset(1, 1);
    DrawTextW(canvas.Handle(), reinterpret_cast<LPCWSTR>(text.c_str()), -1, &shadow, flags);
    canvas.Font().SetColor(font_color);
  }
  RECT bounds = placement.TextRect;
  DrawTextW(canvas.Handle(), reinterpret_cast<LPCWSTR>(text.c_str()), -1, &bounds, flags);
}
