// The serial device on Windows: "\\.\COMn" opened for overlapped I/O. One overlapped record
// serves the comm-event wait, the reads and the writes; its event is the middle handle of the
// wait set, between the stop request and the write request, so that a stop goes before
// pending data and data before a write. Block ends come from the read timeouts.

#include "platform/SerialDevice.h"

#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <array>
#include <chrono>
#include <cstdio>

#include "platform/win32/SystemText.h"

namespace platform {
namespace {

constexpr DWORD kPurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
constexpr char kEventCharacter = 'q';

// Errors a port reports once its device has been removed.
bool MeansGone(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_BAD_COMMAND || code == ERROR_GEN_FAILURE ||
           code == ERROR_INVALID_HANDLE || code == ERROR_OPERATION_ABORTED ||
           code == ERROR_DEVICE_NOT_CONNECTED || code == ERROR_DEVICE_REMOVED;
}

SerialFailure LastFailure(std::string step) {
    const DWORD code = GetLastError();
    return {std::move(step), win32::SystemText(code), MeansGone(code)};
}

HANDLE NewManualResetEvent() {
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

COMMTIMEOUTS TimeoutsFor(SerialReadTiming timing) {
    COMMTIMEOUTS timeouts{};
    if (timing == SerialReadTiming::Fast) {
        timeouts.ReadIntervalTimeout = 5;
        return timeouts;
    }
    timeouts.ReadIntervalTimeout = 50;
    timeouts.ReadTotalTimeoutMultiplier = 50;
    timeouts.ReadTotalTimeoutConstant = 50;
    timeouts.WriteTotalTimeoutMultiplier = 50;
    timeouts.WriteTotalTimeoutConstant = 50;
    return timeouts;
}

}  // namespace

struct SerialDevice::Impl {
    HANDLE port = nullptr;
    HANDLE stop = NewManualResetEvent();
    HANDLE write = NewManualResetEvent();
    OVERLAPPED overlapped{};
    std::array<HANDLE, 3> waitSet{};
    COMMTIMEOUTS timeouts{};
    SerialLineSettings line;
    std::chrono::steady_clock::time_point lastReceived;
    DCB control{};
    DWORD commEvent = 0;  // written by the system when a pending comm-event wait completes
    std::string openError;

    Impl() {
        overlapped.hEvent = NewManualResetEvent();
        waitSet = {stop, write, overlapped.hEvent};
    }
    ~Impl() {
        CloseHandle(stop);
        CloseHandle(write);
        CloseHandle(overlapped.hEvent);
    }
    void ResetOffsets() {
        overlapped.Offset = 0;
        overlapped.OffsetHigh = 0;
    }
    SerialCount ReadOnce(std::span<std::uint8_t> block);
    SerialCount ReadAwaited(std::span<std::uint8_t> reply);
};

SerialDevice::SerialDevice() : impl_(std::make_unique<Impl>()) {}

SerialDevice::~SerialDevice() {
    Close();
}

bool SerialDevice::Open(int portNumber) {
    Close();
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(portNumber);
    HANDLE port = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        impl_->openError =
            "COM" + std::to_string(portNumber) + ": " + win32::SystemText(GetLastError());
        return false;
    }
    impl_->port = port;
    impl_->openError.clear();
    // The system's waits end on its clock's tick, 15.6 ms by default: the line's silence of
    // 1 ms before a request, and every read gap, would last up to a tick. While a port is open
    // the clock ticks every millisecond.
    timeBeginPeriod(1);
    return true;
}

const std::string& SerialDevice::OpenError() const {
    return impl_->openError;
}

// Windows reports a port in use as access denied; a user's rights are not the cause there.
bool SerialDevice::OpenDenied() const {
    return false;
}

bool SerialDevice::IsOpen() const {
    return impl_->port != nullptr;
}

void SerialDevice::Close() {
    if (impl_->port == nullptr) return;
    CloseHandle(impl_->port);
    impl_->port = nullptr;
    timeEndPeriod(1);
}

std::optional<SerialFailure> SerialDevice::Configure(SerialReadTiming timing,
                                                     std::uint32_t eventMask,
                                                     const SerialLineSettings& line) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "baud=%d parity=%c data=%d stop=%d", line.baud,
                  line.parity, line.dataBits, line.stopBits);
    impl_->timeouts = TimeoutsFor(timing);
    impl_->line = line;
    if (!SetCommTimeouts(impl_->port, &impl_->timeouts)) return LastFailure("SetCommTimeouts()");
    if (!SetCommMask(impl_->port, eventMask)) return LastFailure("SetCommMask()");
    if (!GetCommState(impl_->port, &impl_->control)) return LastFailure("GetCommState()");
    impl_->control.EvtChar = kEventCharacter;
    impl_->control.fRtsControl = RTS_CONTROL_ENABLE;
    if (!BuildCommDCBA(text.data(), &impl_->control)) return LastFailure("BuildCommDCB()");
    if (!SetCommState(impl_->port, &impl_->control)) return LastFailure("SetCommState()");
    return std::nullopt;
}

std::uint32_t SerialDevice::ConfiguredEvents() const {
    DWORD mask = 0;
    GetCommMask(impl_->port, &mask);
    return mask;
}

void SerialDevice::Purge() {
    DWORD errors = 0;
    ClearCommError(impl_->port, &errors, nullptr);
    PurgeComm(impl_->port, kPurgeAll);
}

void SerialDevice::RequestStop() {
    SetEvent(impl_->stop);
}

void SerialDevice::RequestWrite() {
    SetEvent(impl_->write);
}

void SerialDevice::ResetWrite() {
    ResetEvent(impl_->write);
}

bool SerialDevice::WriteRequested() const {
    return WaitForSingleObject(impl_->write, 0) == WAIT_OBJECT_0;
}

SerialWait SerialDevice::Wait() {
    // A comm-event wait that completes at once with nothing queued is started again. One still
    // pending from before a write makes the call fail with ERROR_INVALID_PARAMETER: it goes on
    // waiting, as it should.
    for (;;) {
        if (!WaitCommEvent(impl_->port, &impl_->commEvent, &impl_->overlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_IO_PENDING || error == ERROR_INVALID_PARAMETER) break;
            return {SerialWake::Failed,
                    SerialFailure{"WaitCommEvent()", win32::SystemText(error), true}};
        }
        const SerialCount queued = QueuedBytes();
        if (queued.failure || queued.count > 0) break;
    }
    const DWORD signalled = WaitForMultipleObjects(static_cast<DWORD>(impl_->waitSet.size()),
                                                   impl_->waitSet.data(), FALSE, INFINITE);
    switch (signalled) {
        case WAIT_OBJECT_0:
            return {SerialWake::Stop, std::nullopt};
        case WAIT_OBJECT_0 + 1:
            return {SerialWake::WriteRequest, std::nullopt};
        case WAIT_OBJECT_0 + 2:
            return {SerialWake::CommEvent, std::nullopt};
        default: {
            SerialFailure failure = LastFailure("WaitForMultipleObjects()");
            failure.deviceGone = true;
            return {SerialWake::Failed, failure};
        }
    }
}

SerialCount SerialDevice::QueuedBytes() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(impl_->port, &errors, &status)) {
        return {0, false, LastFailure("ClearCommError()")};
    }
    return {status.cbInQue, false, std::nullopt};
}

// One overlapped read into `block`, ended by the read timeouts: the block full, or the line
// idle for the interval after a byte.
SerialCount SerialDevice::Impl::ReadOnce(std::span<std::uint8_t> block) {
    ResetOffsets();
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(block.size());
    if (!ReadFile(port, block.data(), wanted, &read, &overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) return {0, false, LastFailure("ReadFile()")};
        if (!GetOverlappedResult(port, &overlapped, &read, TRUE)) {
            return {0, false, LastFailure("GetOverlappedResults() in ReadFile()")};
        }
    }
    if (read > 0) lastReceived = std::chrono::steady_clock::now();
    return {read, false, std::nullopt};
}

// Reads the `reply.size()` bytes of an answer of known length. The pause allowed between two
// bytes grows to the time the whole answer takes on the line when that is longer than the
// idle gap, for the read alone.
SerialCount SerialDevice::Impl::ReadAwaited(std::span<std::uint8_t> reply) {
    COMMTIMEOUTS awaited = timeouts;
    awaited.ReadIntervalTimeout = static_cast<DWORD>(
        WaitForRestMs(line, reply.size(), static_cast<int>(timeouts.ReadIntervalTimeout)));
    if (awaited.ReadIntervalTimeout == timeouts.ReadIntervalTimeout ||
        !SetCommTimeouts(port, &awaited)) {
        return ReadOnce(reply);
    }
    const SerialCount result = ReadOnce(reply);
    SetCommTimeouts(port, &timeouts);
    return result;
}

// With a reply length, the first read asks for that many bytes, so that it returns as soon as
// they are there; the rest of the block follows only when more bytes come or the reply is
// refused, and the idle gap ends it then.
SerialCount SerialDevice::Read(std::span<std::uint8_t> block, const BlockEnd& end) {
    if (end.length == 0 || end.length >= block.size()) return impl_->ReadOnce(block);
    SerialCount result = impl_->ReadAwaited(block.first(end.length));
    if (result.failure || result.count < end.length) return result;
    if (end.Ends(block.first(result.count))) {
        result.complete = NothingWaiting();
        if (result.complete) return result;
    } else if (NothingWaiting()) {
        Sleep(impl_->timeouts.ReadIntervalTimeout);
        if (NothingWaiting()) return result;
    }
    SerialCount rest = impl_->ReadOnce(block.subspan(end.length));
    rest.count += result.count;
    return rest;
}

// The system's waits count whole milliseconds, on the 1 ms clock tick set while the port is open.
void SerialDevice::WaitForSilence() {
    const auto left =
        impl_->lastReceived + InterFrameSilence(impl_->line) - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    WaitForSingleObject(impl_->stop, static_cast<DWORD>(ms));
}

std::optional<SerialFailure> SerialDevice::Write(std::span<const std::uint8_t> bytes) {
    impl_->ResetOffsets();
    DWORD sent = 0;
    const DWORD length = static_cast<DWORD>(bytes.size());
    if (WriteFile(impl_->port, bytes.data(), length, &sent, &impl_->overlapped)) {
        return std::nullopt;
    }
    if (GetLastError() != ERROR_IO_PENDING) return LastFailure("WriteFile()");
    if (!GetOverlappedResult(impl_->port, &impl_->overlapped, &sent, TRUE)) {
        return LastFailure("WriteFile()");
    }
    return std::nullopt;
}

void RaiseCurrentThreadPriority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

}  // namespace platform
