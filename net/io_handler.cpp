/*
 * Moves bytes between callers and a connection whose actual transfer is done by SendToTarget and
 * ReceiveFromSource. Writes either collect in an optional write buffer or go to WriteDirect, which
 * shows them to the intercept and sends them. Reads are served from the input buffer, which
 * FillInputBuffer refills after the intercept has seen the new block. Open resets this state
 * before use, and Close drops unsent bytes, so flush the write buffer first if they matter.
 */
#include "net/io_handler.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "net/anti_freeze.h"
#include "net/exceptions.h"
#include "net/intercept.h"
#include "net/io_handler_stack.h"
#include "net/stack.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/scope.h"

namespace {

struct HandlerClasses {
  std::mutex lock;
  const TClass* default_class = nullptr;
  std::vector<const TClass*> registered;
};

// A static inside a function is built on first use, so classes can be registered while other
// static objects are still being initialised.
HandlerClasses& Classes() {
  static HandlerClasses classes;
  return classes;
}

}  // namespace

// ---- Default handler class ----------------------------------------------------------

void TNsIOHandler::SetDefaultIOHandlerClass(const TClass* handler_class) {
  {
    // The inner block releases the lock before RegisterIOHandlerClass takes it again; std::mutex
    // is not re-entrant, so holding it across that call would deadlock.
    std::lock_guard<std::mutex> guard(Classes().lock);
    Classes().default_class = handler_class;
  }
  RegisterIOHandlerClass(handler_class);
}

const TClass* TNsIOHandler::DefaultIOHandlerClass() {
  std::lock_guard<std::mutex> guard(Classes().lock);
  return Classes().default_class != nullptr ? Classes().default_class : &TNsIOHandlerStack::kClass;
}

void TNsIOHandler::RegisterIOHandlerClass(const TClass* handler_class) {
  std::lock_guard<std::mutex> guard(Classes().lock);
  auto& registered = Classes().registered;
  if (std::find(registered.begin(), registered.end(), handler_class) == registered.end())
    registered.push_back(handler_class);
}

TNsIOHandler* TNsIOHandler::CreateDefaultIOHandler(TComponent* owner) {
  TObject* instance = DefaultIOHandlerClass()->CreateInstance(owner);
  auto* handler = dynamic_cast<TNsIOHandler*>(instance);
  // The class may be any TClass, so the cast is checked. The foreign object is deleted before the
  // throw because nobody else receives the pointer.
  if (handler == nullptr) {
    delete instance;
    throw ENsException("The default I/O handler class is not an I/O handler");
  }
  return handler;
}

// ---- Life ------------------------------------------------------------------------------

TNsIOHandler::TNsIOHandler(TComponent* owner)
    : TNsComponent(owner),
      input_buffer_(std::make_unique<TNsBuffer>([this](TNsBuffer&, int32_t count) { AddWork(wmRead, count); })) {}

// An exception that leaves a destructor ends the program, hence the catch. Derived parts are
// already gone here, so only this class's Close can run.
TNsIOHandler::~TNsIOHandler() {
  try {
    TNsIOHandler::Close();
  } catch (...) {
    // An intercept's handler failing while the handler goes away changes
    // nothing about the going away.
  }
}

void TNsIOHandler::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == intercept_)
    intercept_ = nullptr;
  TNsComponent::Notification(component, operation);
}

void TNsIOHandler::SetIntercept(TNsConnectionIntercept* intercept) {
  if (intercept_ != nullptr && intercept_ != intercept)
    RemoveFreeNotification(intercept_);
  intercept_ = intercept;
  if (intercept_ != nullptr)
    FreeNotification(intercept_);
}

void TNsIOHandler::SetRecvBufferSize(int32_t size) {
  if (size < 1)
    throw ENsException("The receive buffer size must be positive");
  // Takes effect at the next FillInputBuffer, which resizes the receive block.
  recv_buffer_size_ = size;
}

void TNsIOHandler::SetSendBufferSize(int32_t size) {
  if (size < 1)
    throw ENsException("The send buffer size must be positive");
  send_buffer_size_ = size;
}

void TNsIOHandler::SetDefaultEncoding(TNsTextEncoding encoding) {
  if (encoding == kNsEncodingDefault)
    throw ENsNoEncodingSpecified();
  default_encoding_ = encoding;
}

// Replaces kNsEncodingDefault by the handler's default encoding, which SetDefaultEncoding keeps
// from being that same value.
TNsTextEncoding TNsIOHandler::Effective(TNsTextEncoding encoding) const {
  return EffectiveEncoding(encoding, default_encoding_);
}

// Only a positive timeout limits the wait: 5000 stays 5000, while 0 and -1 become kNsInfiniteWait.
int32_t TNsIOHandler::DefaultWait() const { return read_timeout_ > 0 ? read_timeout_ : kNsInfiniteWait; }

void TNsIOHandler::Open() {
  opened_ = false;
  closed_gracefully_ = false;
  DiscardWriteBuffer();
  input_buffer_->Clear();
  opened_ = true;
}

void TNsIOHandler::Close() {
  // The handler is closed also when the intercept fails to disconnect.
  TScopeExit mark_closed([this] {
    opened_ = false;
    DiscardWriteBuffer();
  });
  // The intercept is told while opened_ is still true, because mark_closed runs only when this
  // method is left.
  if (intercept_ != nullptr)
    intercept_->Disconnect();
}

bool TNsIOHandler::IsConnected() {
  VerifyConnection(false, false);
  // After a graceful close the connection still counts as connected while received bytes wait in
  // the input buffer, so that callers can read them out.
  if (closed_gracefully_ && input_buffer_->Empty())
    return false;
  return opened_;
}

void TNsIOHandler::RaiseConnectionClosed() { throw ENsConnClosedGracefully(); }

// FillInputBuffer gives -1 on a timeout and 0 without a source, so only a positive result means
// new data. The bytes stay in the input buffer for the next read.
bool TNsIOHandler::PollSource(int32_t timeout) { return IsConnected() && FillInputBuffer(false, timeout, false) > 0; }

// ---- Writing ---------------------------------------------------------------------------

void TNsIOHandler::WriteBytes(const TNsBytes& bytes, int64_t count, int64_t offset) {
  const int64_t available = AvailableCount(bytes, count, offset);
  if (available <= 0)
    return;
  if (!write_buffer_) {
    WriteDirect(bytes, available, offset);
    return;
  }
  write_buffer_->Append(bytes.data() + offset, static_cast<size_t>(available));
  if (write_buffer_threshold_ > 0) {
    // Sends whole blocks and keeps the rest: with a threshold of 1000 and 2500 bytes held, two
    // blocks go out and 500 bytes stay.
    while (write_buffer_ && write_buffer_->Size() >= write_buffer_threshold_)
      FlushWriteBuffer(write_buffer_threshold_);
  }
}

void TNsIOHandler::WriteBytes(const uint8_t* bytes, size_t count) {
  if (count == 0)
    return;
  if (write_buffer_ && write_buffer_threshold_ <= 0) {
    // The common buffered case goes straight into the buffer, without a
    // temporary array.
    write_buffer_->Append(bytes, count);
    return;
  }
  WriteBytes(TNsBytes(bytes, bytes + count));
}

void TNsIOHandler::WriteDirect(const TNsBytes& bytes, int64_t count, int64_t offset) {
  VerifyConnection(true, true);
  const int64_t available = AvailableCount(bytes, count, offset);
  if (available <= 0)
    return;
  // Works on a copy, since the intercept may rewrite the block and the caller's array must not
  // change.
  TNsBytes block(bytes.begin() + offset, bytes.begin() + offset + available);
  if (intercept_ != nullptr)
    intercept_->Send(block);
  // Measured after the intercept, which may have changed the length; if it left nothing, nothing
  // is sent.
  const auto length = static_cast<int64_t>(block.size());
  int64_t sent = 0;
  while (sent < length) {
    const int64_t chunk = std::min<int64_t>(length - sent, std::numeric_limits<int32_t>::max());
    // The target may take less than offered: if it takes 600 of 1000 bytes, the next turn offers
    // the remaining 400 from offset 600.
    const int32_t n = SendToTarget(block, static_cast<int32_t>(sent), static_cast<int32_t>(chunk));
    AntiFreezeTurn(false);
    if (n == 0)
      closed_gracefully_ = true;
    VerifyConnection(true, false);
    // A target that took nothing and did not report the loss must not keep
    // this loop spinning.
    if (n <= 0)
      throw ENsConnClosedGracefully();
    AddWork(wmWrite, n);
    sent += n;
  }
}

void TNsIOHandler::WriteInt32(int32_t value, bool convert) {
  // Goes through uint32_t so that the byte order can be swapped without regard to the sign.
  // Converted, the value 1 is sent as 00 00 00 01.
  auto raw = static_cast<uint32_t>(value);
  if (convert)
    raw = RequireStack().HostToNetwork32(raw);
  uint8_t bytes[4];
  std::memcpy(bytes, &raw, 4);
  WriteBytes(bytes, 4);
}

void TNsIOHandler::WriteInt64(int64_t value, bool convert) {
  auto raw = static_cast<uint64_t>(value);
  if (convert)
    raw = RequireStack().HostToNetwork64(raw);
  uint8_t bytes[8];
  std::memcpy(bytes, &raw, 8);
  WriteBytes(bytes, 8);
}

void TNsIOHandler::WriteStream(TStream& stream, int64_t size, bool write_size_prefix) {
  // A negative size means the rest from the current position, 0 the whole stream from its start,
  // and a positive size that many bytes from here. For a stream of 100 bytes at position 40, these
  // send 60 for -1, 100 for 0 and 10 for 10.
  if (size < 0) {
    size = stream.Size() - stream.Position();
  } else if (size == 0) {
    size = stream.Size();
    stream.SetPosition(0);
  }
  if (size > std::numeric_limits<int32_t>::max() && !large_stream_)
    throw ENsIOHandlerRequiresLargeStream();
  // The prefix is 8 bytes with large streams and 4 without, so the reader must expect the same
  // width.
  if (write_size_prefix) {
    if (large_stream_)
      WriteInt64(size, true);
    else
      WriteInt32(static_cast<int32_t>(size), true);
  }
  StartWork(wmWrite, size);
  // The destructor ends the work also when a read or write throws, so StartWork is always paired
  // with FinishWork.
  struct FinishAtEnd {
    TNsIOHandler* handler;
    ~FinishAtEnd() { handler->FinishWork(wmWrite); }
  } finish{this};
  TNsBytes chunk;
  while (size > 0) {
    chunk.clear();
    const int64_t read = StreamReadBytes(stream, chunk, std::min<int64_t>(send_buffer_size_, size));
    if (read <= 0)
      throw ENsNoDataToRead();
    WriteBytes(chunk, read);
    size -= read;
  }
}

// ---- Write buffering -------------------------------------------------------------------------

void TNsIOHandler::OpenWriteBuffer(int32_t threshold) {
  // Opening again throws away bytes that were not yet flushed. A threshold of 0 or less turns off
  // automatic flushing.
  if (write_buffer_)
    write_buffer_->Clear();
  else
    write_buffer_ = std::make_unique<TNsBuffer>();
  write_buffer_threshold_ = threshold;
}

void TNsIOHandler::CloseWriteBuffer() {
  // Removes the buffer even if the flush throws; writes after that go out directly.
  struct DropAtEnd {
    std::unique_ptr<TNsBuffer>& buffer;
    ~DropAtEnd() { buffer.reset(); }
  } drop{write_buffer_};
  FlushWriteBuffer(-1);
}

void TNsIOHandler::CancelWriteBuffer() {
  // Emptying the buffer first makes the flush inside CloseWriteBuffer find nothing to send.
  DiscardWriteBuffer();
  CloseWriteBuffer();
}

void TNsIOHandler::DiscardWriteBuffer() {
  if (write_buffer_)
    write_buffer_->Clear();
}

void TNsIOHandler::FlushWriteBuffer(int32_t count) {
  if (!write_buffer_ || write_buffer_->Empty())
    return;
  TNsBytes bytes;
  // Takes no more than is held: asked for 1000 with 300 in the buffer, it moves 300. The bytes
  // leave the buffer before they are sent, so a failed send does not put them back.
  write_buffer_->MoveToBytes(bytes, count < 0 ? -1 : std::min(count, write_buffer_->Size()));
  WriteDirect(bytes);
}

// ---- Reading ----------------------------------------------------------------------------------

void TNsIOHandler::AppendReceived(int32_t count) {
  if (intercept_ == nullptr) {
    input_buffer_->Append(receive_block_.data(), static_cast<size_t>(count));
    return;
  }
  // Copies only the first count bytes; the rest of the receive block may be left over from an
  // earlier read.
  TNsBytes block(receive_block_.begin(), receive_block_.begin() + count);
  intercept_->Receive(block);
  input_buffer_->Append(block);
}

int32_t TNsIOHandler::FillInputBuffer(bool raise_if_disconnected, int32_t timeout, bool raise_on_timeout) {
  // Only a negative timeout is replaced by the default wait; 0 is passed on as it is.
  if (timeout < 0)
    timeout = DefaultWait();
  VerifyConnection(raise_if_disconnected, false);
  if (!IsSourceAvailable()) {
    if (raise_if_disconnected)
      throw ENsException("Not Connected");
    return 0;
  }
  while (true) {
    if (!WaitReadable(timeout)) {
      if (raise_on_timeout)
        throw ENsReadTimeout();
      return -1;
    }
    int32_t n = 0;
    if (opened_) {
      if (!IsSourceAvailable())
        throw ENsClosedSocket();
      if (receive_block_.size() != static_cast<size_t>(recv_buffer_size_))
        receive_block_.resize(static_cast<size_t>(recv_buffer_size_));
      n = ReceiveFromSource(receive_block_);
      if (n > 0) {
        const int32_t before = input_buffer_->Size();
        AppendReceived(n);
        // A receive filter may change the block; what it left counts.
        n = input_buffer_->Size() - before;
      }
    } else if (raise_if_disconnected) {
      throw ENsNotConnected();
    }
    if (n == 0)
      closed_gracefully_ = true;
    VerifyConnection(raise_if_disconnected, false);
    if (n != 0)
      return n;
    if (!IsSourceAvailable())
      return 0;
  }
}

// A positive count delivers exactly that many bytes or throws, a negative one delivers what is
// there after one fill, and 0 leaves bytes untouched.
void TNsIOHandler::ReadIntoBytes(TNsBytes& bytes, int64_t count, bool append) {
  if (count > 0) {
    if (count > std::numeric_limits<int32_t>::max())
      throw ENsTooMuchDataInBuffer();
    // Bytes already buffered are used first: with 8 held and 4 wanted, the source is not touched.
    // If a later fill times out, what has arrived stays buffered for another try.
    while (input_buffer_->Size() < count) {
      const int32_t n = FillInputBuffer(false, -1, true);
      // The connection is not checked once enough has arrived, so a request met by the last bytes
      // before a close still succeeds.
      if (!(n > 0 && input_buffer_->Size() >= count))
        VerifyConnection(true, true);
      // A source that gives nothing without reporting a loss ends the wait
      // instead of spinning.
      if (n == 0 && input_buffer_->Size() < count)
        throw ENsConnClosedGracefully();
    }
    input_buffer_->MoveToBytes(bytes, count, append);
    return;
  }
  if (count < 0) {
    // A timeout is no error here; the caller then gets whatever the buffer holds, possibly
    // nothing.
    FillInputBuffer(false, read_timeout_, false);
    VerifyConnection(true, true);
    input_buffer_->MoveToBytes(bytes, -1, append);
  }
}

int32_t TNsIOHandler::ReadInt32(bool convert) {
  TNsBytes bytes;
  // Returns with exactly 4 bytes or throws, so the copy below cannot run past the array.
  ReadIntoBytes(bytes, 4, false);
  uint32_t raw;
  std::memcpy(&raw, bytes.data(), 4);
  if (convert)
    raw = RequireStack().NetworkToHost32(raw);
  return static_cast<int32_t>(raw);
}

int64_t TNsIOHandler::ReadInt64(bool convert) {
  TNsBytes bytes;
  ReadIntoBytes(bytes, 8, false);
  uint64_t raw;
  std::memcpy(&raw, bytes.data(), 8);
  // Undoes the conversion of WriteInt64, so both ends must agree on convert.
  if (convert)
    raw = RequireStack().NetworkToHost64(raw);
  return static_cast<int64_t>(raw);
}
