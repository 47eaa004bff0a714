/*
 * Manages the lifetime of an I/O handler and an intercept, and runs command and reply exchanges
 * over the handler. SendCommand writes a line, ReadReply collects lines until the reply object
 * recognises the last one, and the verify methods compare the code with what the caller accepts.
 * Handler and intercept are raw pointers, kept valid through free notifications; the handler is
 * deleted here only when the ownership flag is set. EndConnection is the orderly way to close,
 * with events, while the destructor closes silently.
 */
#include "net/tcp_connection.h"

#include <algorithm>
#include <exception>

#include "net/exceptions.h"
#include "net/intercept.h"
#include "net/io_handler.h"
#include "net/io_handler_socket.h"
#include "platform/rtl/text.h"

TNsTCPConnection::TNsTCPConnection(TComponent* owner) : TNsComponent(owner) {}

TNsReply& TNsTCPConnection::MadeReply(std::unique_ptr<TNsReply>& reply) {
  // Not in the constructor: there a descendant's ReplyClass is not yet the
  // one that answers.
  if (!reply)
    reply = CreateUnowned<TNsReply>(ReplyClass());
  return *reply;
}

TNsTCPConnection::~TNsTCPConnection() {
  if (io_handler_ == nullptr)
    return;
  try {
    // Called directly instead of through EndConnection, so destruction fires no OnDisconnected and
    // reports no status.
    io_handler_->Close();
  } catch (...) {
    // Going away regardless.
  }
  TNsTCPConnection::SetIOHandler(nullptr);
}

void TNsTCPConnection::DoDisconnected() {
  if (OnDisconnected)
    OnDisconnected(this);
}

TNsConnectionIntercept* TNsTCPConnection::GetIntercept() const {
  // With a handler attached its intercept is the answer, even when that is null; intercept_ counts
  // only without a handler.
  return io_handler_ != nullptr ? io_handler_->Intercept() : intercept_;
}

void TNsTCPConnection::SetIntercept(TNsConnectionIntercept* intercept) {
  if (intercept == intercept_)
    return;
  // Only two different non-null intercepts conflict. The test comes before any change, so a
  // refused call leaves everything as it was; passing null clears the intercept on the handler
  // too.
  if (io_handler_ != nullptr && io_handler_->Intercept() != nullptr && intercept != nullptr &&
      io_handler_->Intercept() != intercept)
    throw ENsException("The IOHandler already has a different Intercept assigned");
  if (intercept_ != nullptr)
    RemoveFreeNotification(intercept_);
  if (intercept != nullptr)
    FreeNotification(intercept);
  if (io_handler_ != nullptr)
    io_handler_->SetIntercept(intercept);
  intercept_ = intercept;
}

void TNsTCPConnection::SetIOHandler(TNsIOHandler* handler) {
  if (handler == io_handler_)
    return;
  // Tested before the old handler is released, so a refused handler leaves the current one
  // attached.
  if (handler != nullptr && handler->Intercept() != nullptr && intercept_ != nullptr &&
      handler->Intercept() != intercept_)
    throw ENsException("The IOHandler already has a different Intercept assigned");
  if (io_handler_ != nullptr) {
    io_handler_->SetWorkTarget(nullptr);
    TNsIOHandler* old = io_handler_;
    const bool owned = owns_io_handler_;
    // The fields are cleared before the delete, so that a removal notice arriving meanwhile finds
    // no match and nobody reaches the dying handler through IOHandler().
    io_handler_ = nullptr;
    socket_handler_ = nullptr;
    owns_io_handler_ = false;
    if (owned)
      delete old;
    else
      RemoveFreeNotification(old);
  }
  if (handler != nullptr) {
    FreeNotification(handler);
    handler->SetWorkTarget(this);
    // Without an intercept on the connection, the handler keeps the one it brought along.
    if (intercept_ != nullptr)
      handler->SetIntercept(intercept_);
    // Null for a handler that is not socket based; callers of Socket() must test for that.
    socket_handler_ = dynamic_cast<TNsIOHandlerSocket*>(handler);
  }
  io_handler_ = handler;
}

void TNsTCPConnection::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) {
    if (component == intercept_)
      intercept_ = nullptr;
    if (component == io_handler_) {
      io_handler_ = nullptr;
      socket_handler_ = nullptr;
      // SetIOHandler resets this flag only when it releases an old handler. Left set here, it
      // would make the connection delete the next handler even if that one is merely borrowed.
      owns_io_handler_ = false;
    }
  }
  TNsComponent::Notification(component, operation);
}

bool TNsTCPConnection::IsConnected() { return io_handler_ != nullptr && io_handler_->IsConnected(); }

void TNsTCPConnection::EndConnection(bool notify_peer) {
  // The handler is closed also when telling the peer failed; that failure
  // is reported afterwards.
  std::exception_ptr failure;
  try {
    if (notify_peer && IsConnected())
      NotifyPeerOfDisconnect();
  } catch (...) {
    failure = std::current_exception();
  }
  // Tests Opened instead of IsConnected, so a handler that is still open after the connection was
  // lost gets closed as well. With a closed handler nothing is reported, so a second call fires no
  // events.
  if (io_handler_ != nullptr && io_handler_->Opened()) {
    ReportStatus(hsDisconnecting);
    io_handler_->Close();
    DoDisconnected();
    ReportStatus(hsDisconnected);
  }
  if (failure)
    std::rethrow_exception(failure);
}

void TNsTCPConnection::CheckDisconnected(bool raise_if_disconnected) {
  if (io_handler_ != nullptr) {
    io_handler_->VerifyConnection(raise_if_disconnected, false);
    return;
  }
  if (raise_if_disconnected)
    throw ENsException("Not Connected");
}

TNsIOHandler& TNsTCPConnection::RequireIOHandler() {
  if (io_handler_ == nullptr)
    throw ENsNotConnected();
  return *io_handler_;
}

int32_t TNsTCPConnection::VerifyReplyCode(int32_t code, std::initializer_list<int32_t> allowed) {
  // An empty list accepts every code. With {220, 250} a code of 250 is returned, while 550 raises
  // the reply error.
  if (allowed.size() != 0 && std::find(allowed.begin(), allowed.end(), code) == allowed.end())
    RaiseLastReplyError();
  return code;
}

void TNsTCPConnection::VerifyReplyCodeText(const std::string& code, const std::string& allowed, std::string& result) {
  // An empty `allowed` accepts any code, and letter case is ignored. `result` is written only
  // after the code was accepted.
  if (!allowed.empty() && !SameText(code, allowed))
    RaiseLastReplyError();
  result = code;
}

void TNsTCPConnection::ReadReply(TNsTextEncoding encoding) {
  TNsIOHandler& handler = RequireIOHandler();
  TStringList lines;
  while (true) {
    // Tested before each read, so a peer that never sends an end line cannot make the list grow
    // without bound.
    if (lines.Count() >= TNsReplyRFC::kMaximumReplyLines)
      throw ENsMaxCaptureLineExceeded();
    const std::string line = handler.ReadNonEmptyLine(0x7FFFFFFF, encoding);
    lines.Add(line);
    if (LastCmdResult().IsLastLine(line))
      break;
  }
  // Reached only after the end line; when a read fails, the lines gathered so far are discarded
  // unparsed.
  LastCmdResult().ParseReplyLines(lines);
}

int32_t TNsTCPConnection::ReadReplyChecked(std::initializer_list<int32_t> allowed, TNsTextEncoding encoding) {
  ReadReply(encoding);
  return VerifyReplyCode(LastCmdResult().CodeNumber(), allowed);
}

std::string TNsTCPConnection::ReadReplyCheckedText(const std::string& allowed, TNsTextEncoding encoding) {
  ReadReply(encoding);
  std::string result;
  VerifyReplyCodeText(LastCmdResult().Code(), allowed, result);
  return result;
}

void TNsTCPConnection::RaiseLastReplyError() {
  LastCmdResult().RaiseReplyError();
  // A reply class that does not raise still ends the exchange with a failure.
  throw ENsReplyError(LastCmdResult().Text().Text());
}

int32_t TNsTCPConnection::SendCommand(std::string command, std::initializer_list<int32_t> allowed,
                                      TNsTextEncoding encoding) {
  // Fetched first, so that without a handler the call fails before PrepareCommand runs. `command`
  // is a by-value copy, which PrepareCommand may rewrite without touching the caller's string.
  TNsIOHandler& handler = RequireIOHandler();
  PrepareCommand(command);
  handler.WriteLine(command, encoding);
  return ReadReplyChecked(allowed, encoding);
}
