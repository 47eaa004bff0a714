#pragma once
// Failures of the dataset family. Every dataset, field and link failure is
// an EDatabaseError whose text names the component concerned ("cdsDateien:
// Feld 'Groesse' nicht gefunden"); texts that do not convert to a field's
// type raise the run-time layer's EConvertError instead.

#include <string>
#include <string_view>

#include "platform/db/data_set_operation.h"
#include "platform/rtl/exceptions.h"

class TComponent;

class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EDatabaseError"; }
};

// Raises EDatabaseError with `message`, prefixed with "<name>: " when the
// component has a name.
[[noreturn]] void DatabaseError(std::string_view message, const TComponent* component = nullptr);

// The texts of the dataset family, in one place. They reach the user in the
// grid's and the program's boxes, so they are in the program's German.
namespace db_text {
inline constexpr std::string_view kDataSetClosed =
    "Dieser Vorgang ist bei einer geschlossenen Datenmenge nicht möglich";
inline constexpr std::string_view kDataSetOpen = "Dieser Vorgang ist bei einer geöffneten Datenmenge nicht möglich";
inline constexpr std::string_view kDataSetEmpty = "Dieser Vorgang ist bei einer leeren Datenmenge nicht möglich";
inline constexpr std::string_view kNotEditing = "Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus";
inline constexpr std::string_view kDataSetReadOnly = "Eine schreibgeschützte Datenmenge kann nicht geändert werden";
inline constexpr std::string_view kRecordNotFound = "Datensatz nicht gefunden";
inline constexpr std::string_view kInvalidBookmark = "Ungültige Datensatzmarke";
inline constexpr std::string_view kForeignBookmark = "Die Datensatzmarke gehört zu einer anderen Datenmenge";
inline constexpr std::string_view kNoFieldsDefined =
    "Keine Felder definiert. Die Datenmenge kann nicht angelegt werden";
inline constexpr std::string_view kMissingData = "Datenlieferant oder Datenpaket fehlt";
inline constexpr std::string_view kCircularDataLink = "Zirkuläre Datenverknüpfungen sind nicht erlaubt";
inline constexpr std::string_view kDataSourceChange = "Die Datenquelle kann nicht geändert werden";

std::string FieldNotFound(std::string_view field_name);       // "Feld 'x' nicht gefunden"
std::string FieldReadOnly(std::string_view field_name);       // "Feld 'x' kann nicht geändert werden"
std::string FieldRequired(std::string_view field_name);       // "Feld 'x' muss einen Wert haben"
std::string DuplicateFieldName(std::string_view field_name);  // "Doppelter Feldname 'x'"
std::string FieldAccessError(std::string_view field_name, std::string_view type_name);
std::string FieldRangeError(std::string_view value, std::string_view field_name, std::string_view min,
                            std::string_view max);
std::string FieldTypeMismatch(std::string_view field_name, std::string_view expected, std::string_view found);
std::string InvalidFieldSize(std::string_view field_name);
std::string FieldIndexError();  // "Feldindex außerhalb des gültigen Bereichs"
std::string InvalidBoolValue(std::string_view text, std::string_view field_name);
std::string InvalidFilter(std::string_view reason);  // "Ungültiger Filterausdruck: ..."

// The system's own German texts: a call the program made inside an
// operation under way that must wait for its end ("Der Datensatz wird
// gerade gespeichert; Bewegen ist erst danach möglich.").
std::string CallRefusedDuringOperation(TDataSetOperation operation, TDataSetCall call);
// How many different errors followed the first while a dataset's notice
// was told to its views.
std::string ErrorsFollowedInNotice(size_t count);
}  // namespace db_text
