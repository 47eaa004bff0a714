/*
 * Raises the dataset family's errors and puts their German texts together. DatabaseError does the
 * raising; the functions in db_text only return a string, which the caller hands to whatever
 * throws. Names and values are inserted as given, field names always in quotes. The text for a
 * refused call is joined from two phrase tables, one for the operation under way and one for the
 * call.
 */
#include "platform/db/db_errors.h"

#include "platform/rtl/component.h"

void DatabaseError(std::string_view message, const TComponent* component) {
  if (component != nullptr && !component->Name().empty())
    throw EDatabaseError(component->Name() + ": " + std::string(message));
  // Reached without a component or with an unnamed one. The function is declared [[noreturn]], so
  // every path has to end in a throw.
  throw EDatabaseError(std::string(message));
}

namespace db_text {
namespace {

// A quote inside the text is not doubled: the result is for messages, not for a filter or an SQL
// statement.
std::string Quoted(std::string_view text) {
  // Appending piece by piece also keeps GCC 12's -Wrestrict false alarm on
  // "'" + text + "'" quiet in optimised builds.
  std::string quoted;
  // Two more for the quotes: Groesse has 7 characters and needs 9.
  quoted.reserve(text.size() + 2);
  quoted.push_back('\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

}  // namespace

std::string FieldNotFound(std::string_view field_name) { return "Feld " + Quoted(field_name) + " nicht gefunden"; }

std::string FieldReadOnly(std::string_view field_name) {
  return "Feld " + Quoted(field_name) + " kann nicht geändert werden";
}

std::string FieldRequired(std::string_view field_name) {
  return "Feld " + Quoted(field_name) + " muss einen Wert haben";
}

std::string DuplicateFieldName(std::string_view field_name) { return "Doppelter Feldname " + Quoted(field_name); }

std::string FieldAccessError(std::string_view field_name, std::string_view type_name) {
  return "Auf Feld " + Quoted(field_name) + " kann nicht als Typ " + std::string(type_name) + " zugegriffen werden";
}

// The bounds arrive as text, so the caller decides how numbers or dates look. With 300, Alter, 0
// and 255 it reads "300 ist kein gültiger Wert für Feld 'Alter'. Erlaubt sind Werte von 0 bis
// 255".
std::string FieldRangeError(std::string_view value, std::string_view field_name, std::string_view min,
                            std::string_view max) {
  return std::string(value) + " ist kein gültiger Wert für Feld " + Quoted(field_name) + ". Erlaubt sind Werte von " +
         std::string(min) + " bis " + std::string(max);
}

// Expected comes before found; both are string views, so swapped arguments would compile and tell
// the user the opposite.
std::string FieldTypeMismatch(std::string_view field_name, std::string_view expected, std::string_view found) {
  return "Typkonflikt bei Feld " + Quoted(field_name) + ", erwartet: " + std::string(expected) +
         ", tatsächlich: " + std::string(found);
}

std::string InvalidFieldSize(std::string_view field_name) {
  return "Ungültige Feldgröße für Feld " + Quoted(field_name);
}

std::string FieldIndexError() { return "Feldindex außerhalb des gültigen Bereichs"; }

std::string InvalidBoolValue(std::string_view text, std::string_view field_name) {
  // The quotes keep an empty or blank input visible in the message.
  return Quoted(text) + " ist kein gültiger Wahrheitswert für Feld " + Quoted(field_name);
}

std::string InvalidFilter(std::string_view reason) { return "Ungültiger Filterausdruck: " + std::string(reason); }

namespace {

// Each phrase is a main clause without a full stop, because CallRefusedDuringOperation continues
// it after a semicolon. The views point to literals and stay valid.
std::string_view OperationUnderWay(TDataSetOperation operation) {
  // There is no default label, so a compiler that warns about incomplete switches can name an
  // operation added later without a phrase.
  switch (operation) {
    case TDataSetOperation::kFieldWrite:
      return "Ein Feldwert wird gerade geschrieben";
    case TDataSetOperation::kEdit:
      return "Die Bearbeitung des Datensatzes beginnt gerade";
    case TDataSetOperation::kInsert:
      return "Ein neuer Datensatz wird gerade angelegt";
    case TDataSetOperation::kPost:
      return "Der Datensatz wird gerade gespeichert";
    case TDataSetOperation::kCancel:
      return "Die Bearbeitung des Datensatzes wird gerade abgebrochen";
    case TDataSetOperation::kDelete:
      return "Der Datensatz wird gerade gelöscht";
    case TDataSetOperation::kScroll:
      return "Der Datensatzzeiger wird gerade bewegt";
    case TDataSetOperation::kRefresh:
      return "Die Datensätze werden gerade neu gelesen";
    case TDataSetOperation::kControllerWork:
      return "Die Ansicht arbeitet gerade mit den Datensätzen";
    case TDataSetOperation::kControllerEdit:
      return "Die Ansicht bearbeitet gerade einen Datensatz";
    case TDataSetOperation::kCalculate:
      return "Die berechneten Felder eines Datensatzes werden gerade ermittelt";
    case TDataSetOperation::kLoad:
      return "Die Ansicht liest gerade die Datensätze";
  }
  // Answers a number that is none of the enumerators, so that the function returns a text on every
  // path.
  return "Ein Vorgang der Datenmenge läuft gerade";
}

// Each phrase is the subject of "ist erst danach möglich" and has to fit in front of it, in the
// singular.
std::string_view RefusedCall(TDataSetCall call) {
  switch (call) {
    case TDataSetCall::kPost:
      return "Speichern";
    case TDataSetCall::kCancel:
      return "Abbrechen";
    case TDataSetCall::kDelete:
      return "Löschen";
    case TDataSetCall::kInsert:
      return "Einfügen";
    case TDataSetCall::kEdit:
      return "Bearbeiten eines anderen Datensatzes";
    case TDataSetCall::kMove:
      return "Bewegen";
    case TDataSetCall::kFilter:
      return "Filtern";
  }
  return "Dieser Aufruf";
}

}  // namespace

// For kScroll and kDelete the result is "Der Datensatzzeiger wird gerade bewegt; Löschen ist erst
// danach möglich."
std::string CallRefusedDuringOperation(TDataSetOperation operation, TDataSetCall call) {
  return std::string(OperationUnderWay(operation)) + "; " + std::string(RefusedCall(call)) +
         " ist erst danach möglich.";
}

// The count leaves out the first error, which is told by itself. One needs its own sentence, as
// verb and adjective change in German; 3 gives "folgten 3 weitere Fehler".
std::string ErrorsFollowedInNotice(size_t count) {
  if (count == 1)
    return "Beim Benachrichtigen der Ansichten folgte ein weiterer Fehler.";
  return "Beim Benachrichtigen der Ansichten folgten " + std::to_string(count) + " weitere Fehler.";
}

}  // namespace db_text
