/*
 * Finds a wrap width by bisection, which relies on the wrapped height not growing as the width
 * grows.
 */
#include "ui/foundation/canvas/text_helpers.h"

int32_t lxNarrowestWrapWidth(int32_t narrowest, int32_t widest, int32_t allowed_height,
                             const std::function<int32_t(int32_t width)>& wrapped_height) {
  if (wrapped_height(narrowest) <= allowed_height)
    return narrowest;
  if (widest <= narrowest)
    return widest;
  int32_t too_tall = narrowest;
  int32_t fits = widest;
  // With 10 too tall and 20 taken as fitting, 15 is measured next; `widest` itself is never
  // measured.
  while (fits - too_tall > 1) {
    const int32_t middle = too_tall + (fits - too_tall) / 2;
    if (wrapped_height(middle) <= allowed_height) {
      fits = middle;
    } else {
      too_tall = middle;
    }
  }
  return fits;
}
