/*
 * Moves column values between record buffer bytes, Variants, display text and storage streams, and
 * orders them for sorting. The base class builds default text, loading, saving and comparing on
 * ReadBufferValue and WriteBufferValue; the concrete types override more of these to use a bare
 * stored form or to compare without building Variants. Numbers lie in the buffer itself, while
 * strings and Variants lie in heap cells whose pointer the buffer holds, null until the first
 * store, so ReleaseBuffer must run before such a buffer is dropped. The registry at the end lets a
 * type be found again by its class name or caption.
 */
#include "data/storage/value_types.h"

#include <algorithm>
#include <cstring>

#include "data/storage/data_controller_texts.h"
#include "data/storage/text_cell.h"
#include "data/storage/typed_stream.h"
#include "data/storage/variant_utils.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/stream_text_mark.h"

namespace {

// Buffers hold values at any byte offset: every access copies.
template <class T>
T Load(const void* p) {
  // Reading through a cast pointer would be undefined on a misaligned address. The byte copy needs
  // a trivially copyable T, which is why cells are loaded as pointers and not as objects.
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Overwrites the old bytes without looking at them. For a pointer slot the old cell must be freed
// or kept by the caller first, or it leaks.
template <class T>
void Store(void* p, const T& value) {
  std::memcpy(p, &value, sizeof value);
}

// Gives -1, 0 or 1. Subtracting instead would overflow for wide types: Order(INT32_MIN, 1) is -1,
// while INT32_MIN - 1 does not fit. With 0 as the second argument it reduces a comparison result
// of any size to its sign.
template <class T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

// A cell reference: null before the first store.
template <class Cell>
Cell* CellAt(const uint8_t* p) {
  return Load<Cell*>(p);
}

// Clearing the slot after the delete makes a second release harmless, since deleting null does
// nothing, and lets the slot be written again.
template <class Cell>
void FreeCell(uint8_t* p) {
  delete CellAt<Cell>(p);
  Store<Cell*>(p, nullptr);
}

// Creates the cell on the first write and reuses it afterwards, so the pointer in the slot stays
// the same until the cell is freed.
template <class Cell>
Cell& CellForWriting(uint8_t* p) {
  Cell* cell = CellAt<Cell>(p);
  if (cell == nullptr) {
    cell = new Cell();
    // The slot takes the cell before the caller assigns to it. If that assignment throws, the
    // buffer still owns the cell and releases it later.
    Store(p, cell);
  }
  return *cell;
}

// No cell sorts before a cell.
template <class Cell, class Compare>
int CompareCells(const void* value1, const void* value2, Compare compare) {
  // The arguments are the cell pointers themselves, as AdjustValuePointer returns them, not the
  // addresses of the slots that hold them.
  const auto* cell1 = static_cast<const Cell*>(value1);
  const auto* cell2 = static_cast<const Cell*>(value2);
  // With a cell missing, presence alone decides: two missing cells give 0 - 0 = 0, a missing first
  // cell gives 0 - 1 = -1, a missing second cell gives 1 - 0 = 1.
  if (cell1 == nullptr || cell2 == nullptr)
    return static_cast<int>(cell1 != nullptr) - static_cast<int>(cell2 != nullptr);
  return compare(*cell1, *cell2);
}

// The stream's mark decides the format, not the column. Cells hold narrow text, so wide input is
// converted to UTF-8 on the way in.
std::string ReadStreamText(TlxStream& stream) {
  if (stream.IsWideText())
    return Utf16ToUtf8(lxReadWideString(stream));
  return lxReadAnsiString(stream);
}

// The counterpart of ReadStreamText: both must choose by the same mark, as the two formats have
// different length prefixes and units.
void WriteStreamText(TlxStream& stream, std::string_view text) {
  if (stream.IsWideText())
    lxWriteWideString(stream, Utf8ToUtf16(text));
  else
    lxWriteAnsiString(stream, text);
}

// Reads into a local first, so a failed read raises before Store and the buffer keeps its old
// value.
template <class T>
void LoadRaw(uint8_t* p, TlxStream& stream) {
  T value{};
  stream.ReadBuffer(&value, sizeof value);
  Store(p, value);
}

// Writes the bare bytes in the machine's own order with no type code in front, so the reader must
// already know the column's type.
template <class T>
void SaveRaw(const uint8_t* p, TlxStream& stream) {
  const T value = Load<T>(p);
  stream.WriteBuffer(&value, sizeof value);
}

// A stored value that does not convert to the type is a broken stream, not
// a conversion failure of the caller's.
void WriteStoredValue(const TlxValueType& type, uint8_t* p, const Variant& value) {
  // Only the two conversion errors are translated; others, such as a failed allocation, pass
  // through unchanged.
  try {
    type.WriteBufferValue(p, value);
  } catch (const EVariantError&) {
    lxRaiseDataReadError();
  } catch (const EConvertError&) {
    lxRaiseDataReadError();
  }
}

}  // namespace

// TlxValueType

int TlxValueType::CompareBuffers(const uint8_t* p1, const uint8_t* p2) const { return CompareTypedValues(p1, p2); }

// Values kept in place own nothing. A type whose data area holds a pointer to something it owns
// must override this.
void TlxValueType::ReleaseBuffer(uint8_t*) const {}

// The display slot holds a narrow text cell for every type here, wide strings included, so none of
// them overrides the display-text methods that work on the slot.
void TlxValueType::ReleaseDisplayText(uint8_t* text_slot) const { TlxTextCell<char>::Free(text_slot); }

// The base type occupies no bytes: it reads as Null and ignores writes. A type that stores
// something must override the size together with the read and write methods.
int32_t TlxValueType::BufferSize() const { return 0; }

Variant TlxValueType::ReadBufferValue(const uint8_t*) const { return Variant::Null(); }

// A value that cannot be turned into text shows as empty, so that one odd value does not stop a
// display.
std::string TlxValueType::DefaultDisplayText(const uint8_t* p) const {
  try {
    return VarToStr(ReadBufferValue(p));
  } catch (const EVariantError&) {
    return {};
  } catch (const EConvertError&) {
    return {};
  }
}

// A slot without a cell and a cell with empty text both come back as an empty string.
std::string TlxValueType::ReadDisplayText(const uint8_t* text_slot) const {
  const TlxTextCell<char>* cell = TlxTextCell<char>::At(text_slot);
  return cell != nullptr ? std::string(cell->Text()) : std::string();
}

// A stored value that does not convert to the type is a broken stream, not
// a conversion failure of the caller's.
void TlxValueType::LoadValue(uint8_t* p, TlxStream& stream) const { WriteStoredValue(*this, p, lxReadVariant(stream)); }

// The text is read completely before the slot is touched, so a failed read keeps the previous
// text.
void TlxValueType::LoadDisplayText(uint8_t* text_slot, TlxStream& stream) const {
  WriteDisplayText(text_slot, ReadStreamText(stream));
}

void TlxValueType::WriteBufferValue(uint8_t*, const Variant&) const {}

void TlxValueType::WriteDisplayText(uint8_t* text_slot, const std::string& text) const {
  TlxTextCell<char>::Assign(text_slot, text);
}

// The Variant form carries its own type code, so it suits types without a fixed stored form. The
// Variant and SQL time-stamp types use this pair of LoadValue and SaveValue as it stands.
void TlxValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { lxWriteVariant(stream, ReadBufferValue(p)); }

void TlxValueType::SaveDisplayText(const uint8_t* text_slot, TlxStream& stream) const {
  WriteStreamText(stream, lxCellText<char>(TlxTextCell<char>::At(text_slot)));
}

// Strips the prefix and the 9 letters of "ValueType": "TlxStringValueType" becomes
// "StringValueType", then "String". A class name without these parts is left as it is.
std::string TlxValueType::Caption() const {
  std::string caption(ClassName());
  if (caption.starts_with("Tlx"))
    caption.erase(0, 3);
  const size_t at = caption.find("ValueType");
  if (at != std::string::npos)
    caption.erase(at, 9);
  return caption;
}

// Treats both pointers as data areas, which holds only while AdjustValuePointer returns its
// argument unchanged. A type that returns a cell pointer there must also override this method and
// DataToVariant.
int TlxValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return lxVariantCompare(ReadBufferValue(static_cast<const uint8_t*>(value1)),
                          ReadBufferValue(static_cast<const uint8_t*>(value2)));
}

Variant TlxValueType::DataToVariant(const void* value) const {
  return ReadBufferValue(static_cast<const uint8_t*>(value));
}

TVarType TlxValueType::VariantType() const { return varVariant; }

// Converts the caller's value in place: text "12" offered to an integer column comes back as the
// integer 12. Null fits every type and is left alone. On failure the assignment is never reached,
// so the value keeps its old content.
bool TlxValueType::AcceptsVariant(Variant& value) const {
  const TVarType type = VariantType();
  if (value.IsNull() || type == varVariant)
    return true;
  try {
    value = VarAsType(value, type);
    return true;
  } catch (const EVariantError&) {
    return false;
  } catch (const EConvertError&) {
    return false;
  }
}

bool TlxValueType::IsTextType() const { return false; }

const void* TlxValueType::AdjustValuePointer(const uint8_t* p) const { return p; }

// TlxStringValueType

void TlxStringValueType::ReleaseBuffer(uint8_t* p) const { TlxTextCell<char>::Free(p); }

// The size of the reference, whatever the length of the text. The wide type inherits it.
int32_t TlxStringValueType::BufferSize() const { return static_cast<int32_t>(sizeof(void*)); }

// A slot without a cell reads as Null, not as empty text.
Variant TlxStringValueType::ReadBufferValue(const uint8_t* p) const {
  const TlxTextCell<char>* cell = TlxTextCell<char>::At(p);
  return cell != nullptr ? Variant(cell->Text()) : Variant::Null();
}

// Uses the display-text writer on the data area, which works because both slots have the same
// layout: a pointer to a narrow text cell. An override of WriteDisplayText would therefore change
// loading too.
void TlxStringValueType::LoadValue(uint8_t* p, TlxStream& stream) const { WriteDisplayText(p, ReadStreamText(stream)); }

// Storage loads write every string of every record through here: a text
// Variant goes into the cell without a converted copy.
void TlxStringValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  if (value.Type() == varString) {
    TlxTextCell<char>::Assign(p, value.TextView());
    return;
  }
  // The conversion finishes before Assign touches the slot, so a value that cannot be converted
  // leaves the old text in place.
  TlxTextCell<char>::Assign(p, value.AsString());
}

void TlxStringValueType::SaveValue(const uint8_t* p, TlxStream& stream) const {
  WriteStreamText(stream, lxCellText<char>(TlxTextCell<char>::At(p)));
}

// The base version would pass the slot addresses on; here they are first resolved to cell
// pointers. Both calls are virtual, so the wide type inherits this and still reaches its own
// comparison.
int TlxStringValueType::CompareBuffers(const uint8_t* p1, const uint8_t* p2) const {
  return CompareTypedValues(AdjustValuePointer(p1), AdjustValuePointer(p2));
}

// Compares code units, with no locale and no case folding: "B" (66) sorts before "a" (97).
int TlxStringValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return CompareCells<TlxTextCell<char>>(value1, value2, [](const TlxTextCell<char>& a, const TlxTextCell<char>& b) {
    return Order(a.Text().compare(b.Text()), 0);
  });
}

// The argument is already the cell pointer, while ReadBufferValue expects the address of a slot.
// The local parameter serves as that slot, and the virtual call lets the wide type share this
// method.
Variant TlxStringValueType::DataToVariant(const void* value) const {
  return ReadBufferValue(reinterpret_cast<const uint8_t*>(&value));
}

// Returns the cell pointer held in the slot, null when nothing was stored, so whoever uses the
// result must allow for null.
const void* TlxStringValueType::AdjustValuePointer(const uint8_t* p) const { return Load<const void*>(p); }

// TlxWideStringValueType

void TlxWideStringValueType::ReleaseBuffer(uint8_t* p) const { TlxTextCell<char16_t>::Free(p); }

// The slot holds a char16_t cell here. Each inherited method that touches the cell's content must
// be overridden, or it would treat the cell as narrow text.
Variant TlxWideStringValueType::ReadBufferValue(const uint8_t* p) const {
  const TlxTextCell<char16_t>* cell = TlxTextCell<char16_t>::At(p);
  return cell != nullptr ? Variant(cell->Text()) : Variant::Null();
}

// Reads the wide format whatever mark the stream carries, unlike the narrow type; SaveValue
// matches it.
void TlxWideStringValueType::LoadValue(uint8_t* p, TlxStream& stream) const {
  TlxTextCell<char16_t>::Assign(p, lxReadWideString(stream));
}

void TlxWideStringValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  if (value.Type() == varOleStr) {
    TlxTextCell<char16_t>::Assign(p, value.WideView());
    return;
  }
  TlxTextCell<char16_t>::Assign(p, value.AsWideString());
}

void TlxWideStringValueType::SaveValue(const uint8_t* p, TlxStream& stream) const {
  lxWriteWideString(stream, lxCellText<char16_t>(TlxTextCell<char16_t>::At(p)));
}

// Orders by UTF-16 units, so a character stored as a surrogate pair (first unit 0xD83D, say) sorts
// before U+FF21. Narrow columns compare UTF-8 bytes and put these two the other way round.
int TlxWideStringValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return CompareCells<TlxTextCell<char16_t>>(value1, value2,
                                             [](const TlxTextCell<char16_t>& a, const TlxTextCell<char16_t>& b) {
                                               return Order(a.Text().compare(b.Text()), 0);
                                             });
}

// Fixed-size numbers

Variant TlxSmallintValueType::ReadBufferValue(const uint8_t* p) const {
  return Variant::FromSmallint(Load<int16_t>(p));
}
void TlxSmallintValueType::LoadValue(uint8_t* p, TlxStream& stream) const { LoadRaw<int16_t>(p, stream); }
void TlxSmallintValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  // The value is converted to a 16-bit Variant first, so the cast only drops bits that carry
  // nothing more.
  Store(p, static_cast<int16_t>(VarAsType(value, varSmallint).IntegerBits()));
}
void TlxSmallintValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { SaveRaw<int16_t>(p, stream); }
int TlxSmallintValueType::CompareTypedValues(const void* value1, const void* value2) const {
  // Both sides widen to int, so the difference cannot overflow: the largest is 32767 - (-32768) =
  // 65535. Only the sign of the result has a meaning.
  return Load<int16_t>(value1) - Load<int16_t>(value2);
}

Variant TlxIntegerValueType::ReadBufferValue(const uint8_t* p) const { return Variant(Load<int32_t>(p)); }
void TlxIntegerValueType::LoadValue(uint8_t* p, TlxStream& stream) const { LoadRaw<int32_t>(p, stream); }
void TlxIntegerValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { Store(p, value.AsInteger()); }
void TlxIntegerValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { SaveRaw<int32_t>(p, stream); }
int TlxIntegerValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return Order(Load<int32_t>(value1), Load<int32_t>(value2));
}

Variant TlxWordValueType::ReadBufferValue(const uint8_t* p) const { return Variant::FromWord(Load<uint16_t>(p)); }
void TlxWordValueType::LoadValue(uint8_t* p, TlxStream& stream) const { LoadRaw<uint16_t>(p, stream); }
void TlxWordValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  Store(p, static_cast<uint16_t>(VarAsType(value, varWord).IntegerBits()));
}
void TlxWordValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { SaveRaw<uint16_t>(p, stream); }
int TlxWordValueType::CompareTypedValues(const void* value1, const void* value2) const {
  // The operands widen to int, so 0 - 65535 gives -65535 and does not wrap round as unsigned
  // arithmetic would.
  return Load<uint16_t>(value1) - Load<uint16_t>(value2);
}

// Any byte other than zero counts as true; loading and writing store just 0 or 1.
Variant TlxBooleanValueType::ReadBufferValue(const uint8_t* p) const { return Variant(*p != 0); }
// The second argument asks for words instead of numbers.
std::string TlxBooleanValueType::DefaultDisplayText(const uint8_t* p) const { return BoolToStr(*p != 0, true); }
void TlxBooleanValueType::LoadValue(uint8_t* p, TlxStream& stream) const { *p = lxReadBoolean(stream) ? 1 : 0; }
void TlxBooleanValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { *p = value.AsBoolean() ? 1 : 0; }
void TlxBooleanValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { lxWriteBoolean(stream, *p != 0); }
int TlxBooleanValueType::CompareTypedValues(const void* value1, const void* value2) const {
  // Compares truth values, not bytes: 1 and 255 are equal, and false sorts before true.
  return Order(*static_cast<const uint8_t*>(value1) != 0, *static_cast<const uint8_t*>(value2) != 0);
}

Variant TlxFloatValueType::ReadBufferValue(const uint8_t* p) const { return Variant(Load<double>(p)); }
// The stream holds 10 bytes of extended for the 8 in the buffer, so the raw copy used for the
// integers would not fit here.
void TlxFloatValueType::LoadValue(uint8_t* p, TlxStream& stream) const { Store(p, lxReadFloat(stream)); }
void TlxFloatValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { Store(p, value.AsDouble()); }
void TlxFloatValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { lxWriteFloat(stream, Load<double>(p)); }
int TlxFloatValueType::CompareTypedValues(const void* value1, const void* value2) const {
  // Order would not do: both of its comparisons are false for NaN, which would make NaN equal to
  // every number and break sorting.
  return CompareReals(Load<double>(value1), Load<double>(value2));
}

// The buffer holds the scaled integer behind the currency, 12.5 being 125000, so storing and
// loading involve no rounding. As the scale is fixed, comparing the integers compares the amounts.
Variant TlxCurrencyValueType::ReadBufferValue(const uint8_t* p) const {
  return Variant(Currency::FromRaw(Load<int64_t>(p)));
}
void TlxCurrencyValueType::LoadValue(uint8_t* p, TlxStream& stream) const { LoadRaw<int64_t>(p, stream); }
void TlxCurrencyValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  Store(p, value.AsCurrency().Raw());
}
void TlxCurrencyValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { SaveRaw<int64_t>(p, stream); }
int TlxCurrencyValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return Order(Load<int64_t>(value1), Load<int64_t>(value2));
}

// Tagged as a date, so that the Variant is not taken for a plain number although the buffer holds
// a double.
Variant TlxDateTimeValueType::ReadBufferValue(const uint8_t* p) const { return Variant::FromDate(Load<double>(p)); }
std::string TlxDateTimeValueType::DefaultDisplayText(const uint8_t* p) const {
  const TDateTime value = Load<double>(p);
  // A value outside the calendar still shows, as its number.
  try {
    return DateTimeToStr(value);
  } catch (const EConvertError&) {
    return FloatToStr(value);
  }
}
void TlxDateTimeValueType::LoadValue(uint8_t* p, TlxStream& stream) const { Store(p, lxReadDateTime(stream)); }
void TlxDateTimeValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { Store(p, value.AsDateTime()); }
void TlxDateTimeValueType::SaveValue(const uint8_t* p, TlxStream& stream) const {
  lxWriteDateTime(stream, Load<double>(p));
}
int TlxDateTimeValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return CompareReals(Load<double>(value1), Load<double>(value2));
}

Variant TlxLargeIntValueType::ReadBufferValue(const uint8_t* p) const { return Variant(Load<int64_t>(p)); }
// Takes 8 bytes whatever the value, unlike the Variant form, which shrinks small integers.
void TlxLargeIntValueType::LoadValue(uint8_t* p, TlxStream& stream) const { LoadRaw<int64_t>(p, stream); }
void TlxLargeIntValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { Store(p, value.AsInt64()); }
void TlxLargeIntValueType::SaveValue(const uint8_t* p, TlxStream& stream) const { SaveRaw<int64_t>(p, stream); }
int TlxLargeIntValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return Order(Load<int64_t>(value1), Load<int64_t>(value2));
}

// Load and Store move sizeof(TBcd) bytes, which must equal the 34 that BufferSize reports, or a
// write would run into the next field.
Variant TlxFMTBcdValueType::ReadBufferValue(const uint8_t* p) const { return Variant::FromBcd(Load<TBcd>(p)); }
// Shown with the default format settings, while SaveValue names its settings explicitly; display
// text is therefore not a substitute for the stored text.
std::string TlxFMTBcdValueType::DefaultDisplayText(const uint8_t* p) const { return BcdToStr(Load<TBcd>(p)); }
void TlxFMTBcdValueType::WriteBufferValue(uint8_t* p, const Variant& value) const { Store(p, value.AsBcd()); }

// Written with a point whatever the locale, so that a file moves between
// machines. The text never holds thousand separators, so a comma can only
// be the decimal separator of a file written under a locale that has one.
void TlxFMTBcdValueType::LoadValue(uint8_t* p, TlxStream& stream) const {
  const Variant value = lxReadVariant(stream);
  // A value stored as a number has no separator to interpret and takes the ordinary conversion.
  if (!value.IsText()) {
    WriteStoredValue(*this, p, value);
    return;
  }
  const std::string text = value.AsString();
  TBcd number;
  // The point is tried first, as SaveValue writes it. A text such as "12,5" fails that pass and is
  // read as 12.5 in the second.
  for (const char separator : {'.', ','}) {
    TFormatSettings settings = EnglishFormatSettings();
    settings.DecimalSeparator = separator;
    if (TryStrToBcd(text, number, settings)) {
      Store(p, number);
      return;
    }
  }
  // Neither separator gave a number. Store runs only after a successful parse, so the data area
  // still has its old value.
  lxRaiseDataReadError();
}
void TlxFMTBcdValueType::SaveValue(const uint8_t* p, TlxStream& stream) const {
  // Written as text because a double could round the digits of a long decimal.
  lxWriteVariant(stream, Variant(BcdToStr(Load<TBcd>(p), EnglishFormatSettings())));
}
int TlxFMTBcdValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return Order(BcdCompare(Load<TBcd>(value1), Load<TBcd>(value2)), 0);
}

// The Variant is a date, although VariantType names the SQL time-stamp type. The inherited
// SaveValue therefore writes a date, and LoadValue converts it back through WriteBufferValue.
Variant TlxSQLTimeStampValueType::ReadBufferValue(const uint8_t* p) const {
  return Variant::FromDate(SQLTimeStampToDateTime(Load<TSQLTimeStamp>(p)));
}
void TlxSQLTimeStampValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  Store(p, value.AsSQLTimeStamp());
}
int TlxSQLTimeStampValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return Order(SQLTimeStampCompare(Load<TSQLTimeStamp>(value1), Load<TSQLTimeStamp>(value2)), 0);
}

// TlxVariantValueType

void TlxVariantValueType::ReleaseBuffer(uint8_t* p) const { FreeCell<Variant>(p); }
int32_t TlxVariantValueType::BufferSize() const { return static_cast<int32_t>(sizeof(void*)); }
Variant TlxVariantValueType::ReadBufferValue(const uint8_t* p) const {
  // Returns a copy, so the result outlives a later release of the cell.
  const Variant* cell = CellAt<Variant>(p);
  return cell != nullptr ? *cell : Variant::Null();
}
void TlxVariantValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  // Writing Null still creates a cell. It reads the same as a missing cell, but in CompareCells
  // the missing one sorts first.
  CellForWriting<Variant>(p) = value;
}
int TlxVariantValueType::CompareBuffers(const uint8_t* p1, const uint8_t* p2) const {
  return CompareTypedValues(AdjustValuePointer(p1), AdjustValuePointer(p2));
}
int TlxVariantValueType::CompareTypedValues(const void* value1, const void* value2) const {
  return CompareCells<Variant>(value1, value2, lxVariantCompare);
}
Variant TlxVariantValueType::DataToVariant(const void* value) const {
  // The value is the cell pointer itself, so its own address stands in for the slot, as in the
  // string type.
  return ReadBufferValue(reinterpret_cast<const uint8_t*>(&value));
}
const void* TlxVariantValueType::AdjustValuePointer(const uint8_t* p) const { return Load<const void*>(p); }

// TlxObjectValueType

void TlxObjectValueType::ReleaseBuffer(uint8_t* p) const {
  // Deletes the object itself and not just a cell, so pointers to it kept elsewhere dangle
  // afterwards.
  delete Load<TObject*>(p);
  Store<TObject*>(p, nullptr);
}
int32_t TlxObjectValueType::BufferSize() const { return static_cast<int32_t>(sizeof(void*)); }
Variant TlxObjectValueType::ReadBufferValue(const uint8_t* p) const {
  // Hands out the address as a number without giving up ownership; it is usable only while the
  // storage still holds the object.
  return Variant(static_cast<int64_t>(Load<intptr_t>(p)));
}
// An address means nothing in another run, so none is stored. This and SaveValue must stay empty
// together, or the values after it in the stream would be read from the wrong place.
void TlxObjectValueType::LoadValue(uint8_t*, TlxStream&) const {}
void TlxObjectValueType::WriteBufferValue(uint8_t* p, const Variant& value) const {
  auto* object = reinterpret_cast<TObject*>(static_cast<intptr_t>(value.AsInt64()));
  // The storage owns the object it holds: a different one replaces it.
  if (Load<TObject*>(p) != object)
    ReleaseBuffer(p);
  // Writing the object already held must not release it, or the slot would keep a pointer to freed
  // memory. Writing 0 frees the held object and leaves the slot empty.
  Store(p, object);
}
void TlxObjectValueType::SaveValue(const uint8_t*, TlxStream&) const {}
int TlxObjectValueType::CompareTypedValues(const void* value1, const void* value2) const {
  // Orders by address, which groups equal references but says nothing about the objects' content.
  // The pointers are slot addresses here, as AdjustValuePointer is the base version.
  return Order(Load<intptr_t>(value1), Load<intptr_t>(value2));
}

// The registry

void TlxValueTypeClassList::Register(TlxValueTypeClass value_type) {
  // Each class has one instance, so equal pointers mean the same class. Registering it again
  // changes nothing and keeps its position.
  if (std::find(items_.begin(), items_.end(), value_type) == items_.end())
    items_.push_back(value_type);
}

void TlxValueTypeClassList::Unregister(TlxValueTypeClass value_type) {
  // Later entries move down by one, so an index used with ItemAt may name another type afterwards.
  // An unregistered type is ignored.
  items_.erase(std::remove(items_.begin(), items_.end(), value_type), items_.end());
}

TlxValueTypeClass TlxValueTypeClassList::FindByCaption(std::string_view caption) const {
  // When two types share a caption, the one registered first is returned.
  for (TlxValueTypeClass value_type : items_)
    if (value_type->Caption() == caption)
      return value_type;
  return nullptr;
}

TlxValueTypeClass TlxValueTypeClassList::FindByClassName(std::string_view name) const {
  for (TlxValueTypeClass value_type : items_)
    if (value_type->ClassName() == name)
      return value_type;
  return nullptr;
}

TlxValueTypeClassList& lxGetValueTypeRegistry() {
  // Built on the first call, so it is ready even for code that runs during static initialization.
  // The language makes this construction thread-safe, but later Register and Unregister calls take
  // no lock. The order of the list below fixes the ItemAt indexes.
  static TlxValueTypeClassList registry = [] {
    TlxValueTypeClassList list;
    for (TlxValueTypeClass value_type :
         {lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxWideStringValueType>(),
          lxValueTypeClass<TlxSmallintValueType>(), lxValueTypeClass<TlxIntegerValueType>(),
          lxValueTypeClass<TlxWordValueType>(), lxValueTypeClass<TlxBooleanValueType>(),
          lxValueTypeClass<TlxFloatValueType>(), lxValueTypeClass<TlxCurrencyValueType>(),
          lxValueTypeClass<TlxDateTimeValueType>(), lxValueTypeClass<TlxLargeIntValueType>(),
          lxValueTypeClass<TlxFMTBcdValueType>(), lxValueTypeClass<TlxSQLTimeStampValueType>(),
          lxValueTypeClass<TlxVariantValueType>(), lxValueTypeClass<TlxObjectValueType>()})
      list.Register(value_type);
    return list;
  }();
  return registry;
}

bool lxIsDateTimeValueTypeClass(TlxValueTypeClass value_type) {
  // Compares instances, so a class derived from either of the two has its own instance and yields
  // false.
  return value_type == lxValueTypeClass<TlxDateTimeValueType>() ||
         value_type == lxValueTypeClass<TlxSQLTimeStampValueType>();
}
