/*
 * Turns logging calls into message records and hands them to a connection. Calls such as SendMsg
 * and EnterMethod test CanLog, build their text and end in DoSendMsg, which offers the message to
 * the OnSendMsg event, fills a record from the manager's data and sends it over the logger's own
 * connection or else the manager's. The logger follows its destination through free notifications
 * and can build one from streamed text.
 */
#include "logging/logger.h"

#include <optional>

#include "logging/connection.h"
#include "logging/logging_module.h"
#include "logging/manager.h"
#include "logging/message.h"
#include "logging/message_record.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/property.h"
#include "platform/rtl/strings.h"

namespace {

constexpr std::string_view kFormatErrorText = "SendFmtMsg Error: Invalid Format Arguments - ";

}  // namespace

void TLogWireLogger::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TLogWireLogger>();
  p.Enumeration("About", &TLogWireLogger::About, &TLogWireLogger::SetAbout, std::vector<std::string>{"aiLogWire"},
                std::optional<TLogWireAboutInfo>());
  p.String("Category", &TLogWireLogger::Category, &TLogWireLogger::SetCategory);
  p.Integer("CategoryColor", &TLogWireLogger::CategoryColor, &TLogWireLogger::SetCategoryColor, kDefaultCategoryColor);
  p.Integer("CategoryFontColor", &TLogWireLogger::CategoryFontColor, &TLogWireLogger::SetCategoryFontColor,
            kDefaultCategoryFontColor);
  p.String("DateTimeFormat", &TLogWireLogger::DateTimeFormat, &TLogWireLogger::SetDateTimeFormat);
  p.Reference<TLogWireDestination>("Destination", &TLogWireLogger::Destination, &TLogWireLogger::SetDestination);
  p.Boolean("Enabled", &TLogWireLogger::Enabled, &TLogWireLogger::SetEnabled, true);
}

TLogWireLogger::TLogWireLogger(TComponent* owner) : TComponent(owner) {
  if (const TLogWireManager* manager = GlobalLogWireManager())
    enabled_ = manager->Enabled();
}

// SetDestination(nullptr) withdraws the free notification, so a destination that outlives the
// logger does not notify a dead object.
TLogWireLogger::~TLogWireLogger() {
  FreeConnection();
  SetDestination(nullptr);
}

// The logger's own switch and the manager's must both be on; without a manager the answer is
// false.
bool TLogWireLogger::CanLog() const {
  const TLogWireManager* manager = GlobalLogWireManager();
  return enabled_ && manager != nullptr && manager->Enabled();
}

void TLogWireLogger::SendMsg(std::string_view text) { SendMsgOfType(lwmtInfo, text); }

void TLogWireLogger::SendMsgOfType(uint32_t type, std::string_view text) {
  if (CanLog())
    DoSendMsg(type, text, {}, {});
}

void TLogWireLogger::SendError(std::string_view text) { SendMsgOfType(lwmtError, text); }

// Formatting comes after CanLog, so a disabled logger does not pay for it. An EConvertError does
// not reach the caller: the unformatted text goes out as an error message, whatever `type` was.
void TLogWireLogger::SendFmtMsgOfType(uint32_t type, std::string_view format, std::initializer_list<TFormatArg> args) {
  if (!CanLog())
    return;
  std::string text;
  try {
    text = Format(format, args);
  } catch (const EConvertError&) {
    DoSendMsg(lwmtError, std::string(kFormatErrorText) + std::string(format), {}, {});
    return;
  }
  DoSendMsg(type, text, {}, {});
}

void TLogWireLogger::SendFmtError(std::string_view format, std::initializer_list<TFormatArg> args) {
  SendFmtMsgOfType(lwmtError, format, args);
}

void TLogWireLogger::SendNamedStringOfType(uint32_t type, std::string_view name, std::string_view value) {
  // Name and value are arguments and not the format, so a "%" in them stays plain text. Size and 5
  // give "Size = '5'".
  SendFmtMsgOfType(type, "%s = '%s'", {name, value});
}

void TLogWireLogger::SendNamedString(std::string_view name, std::string_view value) {
  SendNamedStringOfType(lwmtInfo, name, value);
}

// A component of class TForm named Main and the method Load give "TForm( Main ).Load"; without a
// name it is "TForm.Load", without an object "Load".
std::string TLogWireLogger::MethodText(const TObject* object, std::string_view method_name) {
  if (object == nullptr)
    return std::string(method_name);
  std::string text(object->ClassName());
  const auto* component = dynamic_cast<const TComponent*>(object);
  if (component != nullptr && !component->Name().empty())
    text += "( " + component->Name() + " )";
  return text + "." + std::string(method_name);
}

std::string_view TLogWireLogger::ObjectTypeName(const TObject* object) {
  return object == nullptr ? std::string_view() : object->ClassName();
}

void TLogWireLogger::EnterMethod(std::string_view method_name) { EnterMethod(nullptr, method_name); }

void TLogWireLogger::EnterMethod(const TObject* object, std::string_view method_name) {
  if (CanLog())
    DoSendMsg(lwmtEnter, MethodText(object, method_name), {}, ObjectTypeName(object));
}

void TLogWireLogger::ExitMethod(std::string_view method_name) { ExitMethod(nullptr, method_name); }

void TLogWireLogger::ExitMethod(const TObject* object, std::string_view method_name) {
  if (CanLog())
    DoSendMsg(lwmtExit, MethodText(object, method_name), {}, ObjectTypeName(object));
}

void TLogWireLogger::ExitMethod(const TObject* object, std::string_view method_name, std::string_view result) {
  ExitMethod(object, Format("%s = %s", {method_name, result}));
}

void TLogWireLogger::ExitMethodCollapse(std::string_view method_name) { ExitMethodCollapse(nullptr, method_name); }

void TLogWireLogger::ExitMethodCollapse(const TObject* object, std::string_view method_name) {
  if (CanLog())
    DoSendMsg(lwmtExitMethodCollapse, MethodText(object, method_name), {}, ObjectTypeName(object));
}

void TLogWireLogger::ExitMethodCollapse(const TObject* object, std::string_view method_name, std::string_view result) {
  ExitMethodCollapse(object, Format("%s = %s", {method_name, result}));
}

// CanLog is not asked here, so a caller that wants the switches to count tests it first.
void TLogWireLogger::SendTyped(uint32_t type, std::string_view text, std::string_view type_name) {
  DoSendMsg(type, text, {}, type_name);
}

// Returns true when the message is still to be sent. Control types skip the event. The manager is
// used without a null test, which DoSendMsg makes before calling.
bool TLogWireLogger::OfferToEvent(uint32_t type, std::string_view text, std::string_view details,
                                  std::string_view type_name, const TLogWireTimeStamp& stamp) {
  if (!OnSendMsg || IsLogWireControlType(type))
    return true;
  TLogWireManager& manager = *GlobalLogWireManager();
  TStringList detail_lines;
  detail_lines.SetText(details);
  TLogWireMsgData data;
  data.MsgType = static_cast<int32_t>(type);
  data.MsgText = text;
  // Points to a local list, so a handler must not keep it after the call.
  data.Details = &detail_lines;
  data.ProcessId = manager.GetProcessId();
  data.ThreadName = manager.GetThreadName();
  data.ComputerName = manager.GetComputerName();
  data.AppName = manager.GetAppName();
  data.TypeName = type_name;
  data.Category = category_;
  data.CategoryColor = category_color_;
  data.CategoryFontColor = category_font_color_;
  data.TimeStamp = stamp;
  // A handler that leaves the flag alone stops the message here; one that sets it to false lets it
  // go on to the connection.
  bool handled = true;
  OnSendMsg(this, data, handled);
  return !handled;
}

// Returns 0 when there is no manager, when the event took the message or when the connection
// returns 0; otherwise the connection's result.
int32_t TLogWireLogger::DoSendMsg(uint32_t type, std::string_view text, std::string_view details,
                                  std::string_view type_name) {
  TLogWireManager* manager = GlobalLogWireManager();
  if (manager == nullptr)
    return 0;
  // Taken once, so that the event and the record carry the same time.
  const TLogWireTimeStamp stamp = manager->GetTimeStamp();
  if (!OfferToEvent(type, text, details, type_name, stamp))
    return 0;

  using namespace LogWireRecord;
  TLogWireMessage message;
  message.MsgType = type;
  // Only the text is escaped; Details keeps its control characters, line breaks among them.
  message.Text = manager->EscapeControlChars() ? EscapeControlChars(text) : std::string(text);
  message.Details = details;
  message.Time = static_cast<uint32_t>(stamp.Time);
  message.Date = static_cast<uint32_t>(stamp.Date);
  message.TimeZoneBias = manager->TimeZoneBias();
  message.ProcessId = manager->GetProcessId();
  message.ThreadName = LogWireFieldText(manager->GetThreadName(), kMaxThreadName);
  message.AppName = LogWireFieldText(manager->GetAppName(), kMaxAppName);
  message.ComputerName = LogWireFieldText(manager->GetComputerName(), kMaxComputerName);
  message.TypeName = LogWireFieldText(type_name, kMaxTypeName);
  message.Category = LogWireFieldText(category_, kMaxCategory);
  message.CategoryColor = static_cast<uint32_t>(category_color_);
  message.CategoryFontColor = static_cast<uint32_t>(category_font_color_);

  TLogWireConnection& connection = connection_ != nullptr ? *connection_ : manager->Connection();
  const int32_t result = connection.SendMessage(*this, dispatch_id_, dispatch_id_date_, message);
  // A 0 from the connection switches this logger off, so CanLog stops later messages while
  // enabled_ stays false. A message taken by the event has returned earlier and leaves the switch
  // alone.
  if (result == 0)
    enabled_ = false;
  return result;
}

// Tab, line feed and carriage return get names, other codes below 32 their number: "a", tab, "b"
// and code 1 give "a[TAB]b[#1]".
std::string TLogWireLogger::EscapeControlChars(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes of 128 and up pass unchanged; as signed char they would be
    // negative and fall below 32.
    const auto code = static_cast<uint8_t>(c);
    if (code >= 32)
      escaped += c;
    else if (c == '\t')
      escaped += "[TAB]";
    else if (c == '\n')
      escaped += "[LF]";
    else if (c == '\r')
      escaped += "[CR]";
    else
      escaped += "[#" + std::to_string(code) + "]";
  }
  return escaped;
}

// The free notification moves with the pointer: given up at the old destination, asked for at the
// new one.
void TLogWireLogger::SetDestination(TLogWireDestination* destination) {
  if (destination == destination_)
    return;
  if (destination_ != nullptr)
    destination_->RemoveFreeNotification(this);
  destination_ = destination;
  if (destination_ != nullptr)
    destination_->FreeNotification(this);
}

void TLogWireLogger::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The destination may be freed before the logger; clearing the pointer keeps SetDestination and
  // the destructor from touching a dead object.
  if (operation == opRemove && component == destination_)
    destination_ = nullptr;
}

// Takes ownership. With null the logger has no connection of its own, and DoSendMsg uses the
// manager's.
void TLogWireLogger::SetConnection(std::unique_ptr<TLogWireConnection> connection) {
  FreeConnection();
  connection_ = std::move(connection);
}

void TLogWireLogger::FreeConnection() { connection_.reset(); }

void TLogWireLogger::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  // Consumes the value, so that the reader stands at the next property. The properties below have
  // no writer: they are read but not written.
  const auto drop_value = [](TReader& reader) { reader.SkipValue(); };
  filer.DefineProperty(
      "DestinationDetails", [this](TReader& reader) { ReadDestinationDetails(reader.ReadString()); }, nullptr, false);
  filer.DefineProperty("HexNumPrefix", drop_value, nullptr, false);
  filer.DefineProperty("HexViewWidth", drop_value, nullptr, false);
  filer.DefineProperty("QuoteChar", drop_value, nullptr, false);
}

void TLogWireLogger::ReadDestinationDetails(std::string_view text) {
  // A logger without owner owns the destination itself, so that it is
  // freed with the logger.
  TComponent& owner = Owner() != nullptr ? *Owner() : *this;
  // Held here until the text is read: when SetDestinationString raises, the new destination is
  // freed and neither the owner nor the logger points to it. After InsertComponent the owner frees
  // it, hence the release().
  auto destination = std::make_unique<TLogWireDestination>(nullptr);
  destination->SetName(LogWireUniqueComponentName(owner, "LWDestination"));
  destination->SetDestinationString(text);
  owner.InsertComponent(destination.get());
  SetDestination(destination.release());
}

// Counts up from 1 and takes the first free name, so gaps are reused: with LWDestination1 and
// LWDestination3 present the result is LWDestination2.
std::string LogWireUniqueComponentName(const TComponent& owner, std::string_view base) {
  for (int32_t number = 1;; ++number) {
    std::string name = std::string(base) + std::to_string(number);
    if (owner.FindComponent(name) == nullptr)
      return name;
  }
}
