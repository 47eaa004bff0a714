#pragma once
// The view-data, view-info and style classes an editor kind names through
// its properties, so that whoever holds the properties can draw the kind
// without knowing it. The classes themselves draw, so they exist only in
// the Windows build; natively the records stay empty.

#include <cstdint>
#include <memory>

#include "platform/rtl/object.h"

// The limits of a size measurement: -1 means any height or width, a max
// line count of 0 means unlimited.
struct TlxEditSizeProperties {
  int32_t Height = -1;
  int32_t MaxLineCount = 0;
  int32_t Width = -1;
};

class TPersistent;
class TlxCustomEditProperties;
class TlxCustomEditStyle;
class TlxEditStyle;
class TlxCustomEditViewData;
class TlxCustomEditViewInfo;

struct TlxEditViewDataClass {
  const TClass* Class = nullptr;
  std::unique_ptr<TlxCustomEditViewData> (*Create)(TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
                                                   bool inplace) = nullptr;
};

struct TlxEditViewInfoClass {
  const TClass* Class = nullptr;
  std::unique_ptr<TlxCustomEditViewInfo> (*Create)() = nullptr;
};

// The kind's editor style class, from which a host makes the style it draws
// the kind's cells with (a grid column, a lookup grid column). A kind whose
// editor reads values of its own from its style names that style.
struct TlxEditStyleClass {
  const TClass* Class = nullptr;
  std::unique_ptr<TlxEditStyle> (*Create)(TPersistent* owner, bool direct_access) = nullptr;
};
