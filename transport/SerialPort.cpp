// The port's life cycle on the user-interface thread: sessions opened, readers started,
// stopped and joined.

#include "transport/SerialPort.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "transport/PortSession.h"

namespace transport {

CSerialPort::CSerialPort(kit::Host& host) : host_(host) {}

CSerialPort::~CSerialPort() {
    EndSession();
}

bool CSerialPort::OpenPort(kit::Dialog& owner, int port, const devlink::LineSettings& line,
                           std::uint32_t eventMask, int writeBufferSize) {
    // Closes the old device first, so the same port can be opened again; if opening then fails, no
    // session is left.
    EndSession();
    // A negative size becomes 0 instead of wrapping to a huge unsigned one.
    const auto bufferSize = static_cast<std::size_t>(std::max(writeBufferSize, 0));
    auto session = std::make_shared<PortSession>(host_, owner, port, eventMask, bufferSize);
    if (!session->Open(readMode_, line)) {
        lastOpenError_ = session->OpenError();
        lastOpenDenied_ = session->OpenDenied();
        return false;
    }
    lastOpenError_.clear();
    lastOpenDenied_ = false;
    session_ = std::move(session);
    return true;
}

bool CSerialPort::StartReader() {
    if (!session_ || session_->Ended()) return false;
    if (reader_.joinable()) return session_->ReaderRunning();
    // Sets the running flag before the thread exists, so it cannot overwrite the false a quickly
    // ending reader stores.
    session_->PrepareReader();
    try {
        // The thread holds its own shared pointer, which keeps the session alive after EndSession
        // detaches the reader and resets session_.
        reader_ = std::thread([session = session_] { session->RunReader(); });
    } catch (const std::system_error&) {
        session_->Stop();
        session_->CloseDevice();
        return false;
    }
    return true;
}

bool CSerialPort::QueueWrite(std::span<const std::uint8_t> bytes) {
    // Cleared even when the write is refused, so a length never carries over to a later request.
    const std::size_t replyLength = std::exchange(expectedReply_, 0);
    return session_ && session_->QueueWrite(bytes, replyLength);
}

std::size_t CSerialPort::DiscardedBytes() const {
    return session_ ? session_->DiscardedBytes() : 0;
}

void CSerialPort::RequestStop() {
    if (!session_) return;
    session_->Stop();
    // With a reader, RunReader closes the device itself as it ends.
    if (!reader_.joinable()) session_->CloseDevice();
}

bool CSerialPort::IsReaderRunning() const {
    return session_ && session_->ReaderRunning();
}

void CSerialPort::EndSession() {
    if (!session_) return;
    const bool readerWaitsForUs = session_->Stop();
    if (reader_.joinable()) {
        // Either branch leaves reader_ not joinable, as the next StartReader requires: assigning
        // to a joinable std::thread terminates the program.
        if (readerWaitsForUs) {
            reader_.detach();
        } else {
            reader_.join();
        }
    }
    session_->CloseDevice();
    session_.reset();
}

}  // namespace transport
