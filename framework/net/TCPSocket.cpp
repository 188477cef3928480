/*
 * Forwards the socket's public calls to its native connection object, which does the system work;
 * each call that changes state first checks that it runs on the user-interface thread. Connecting
 * hands the host to the resolver and passes the resulting address to the native side, while a bad
 * port or an unresolved name is reported later as an error. The native side calls back into the
 * four virtual handlers, whose defaults raise SocketCore's events.
 */
#include "framework/net/TCPSocket.h"

#include "framework/net/HostResolver.h"
#include "framework/net/SocketErrors.h"
#include "framework/net/TCPSocketNative.h"
#include "framework/runtime/UIThread.h"

#include <optional>

namespace Ovelund {

const ClassRecord& TCPSocket::Lookup() {
    static const ClassRecord record = ClassBuilder<TCPSocket>("TCPSocket", &SocketCore::Lookup())
                                          .Property("Address", &TCPSocket::SetAddress, &TCPSocket::Address)
                                          .Build();
    return record;
}

TCPSocket::TCPSocket() : native_(std::make_unique<TCPSocketNative>(*this)) {}

TCPSocket::~TCPSocket() = default;

void TCPSocket::Connect() {
    ConnectTo(address_, Port());
}

void TCPSocket::ConnectTo(const String& host, std::int32_t port) {
    CheckUIThread();
    // Release drops any earlier connection or lookup first, so their late callbacks no longer
    // match and the new connect starts clean.
    native_->Release();
    // Checked before the quint16 cast below, which would otherwise wrap: 70000 would become 4464.
    if (port < 1 || port > 65535) {
        native_->FailLater(SocketError::kInvalidPort);
        return;
    }
    const std::optional<String> address = ResolveHostForConnection(host);
    if (!address) {
        native_->FailLater(SocketError::kNameResolutionFailed);
        return;
    }
    native_->Start(*address, static_cast<quint16>(port));
}

void TCPSocket::Write(const String& bytes) {
    CheckUIThread();
    // A write before Connected or after a close only sets the error code and raises nothing.
    if (!IsConnected()) {
        SetLastErrorCode(SocketError::kInvalidState);
        return;
    }
    native_->Write(bytes);
}

String TCPSocket::ReadAll() {
    CheckUIThread();
    return native_->TakeInput();
}

void TCPSocket::Close() {
    CheckUIThread();
    native_->Release();
}

bool TCPSocket::IsConnected() const {
    return native_->IsConnected();
}

std::uint64_t TCPSocket::ConnectAttempts() const {
    return native_->Attempts();
}

void TCPSocket::SetConnectAttemptLimit(unsigned milliseconds) {
    TCPSocketNative::SetAttemptLimit(milliseconds);
}

void TCPSocket::FailLater(std::int32_t code) {
    CheckUIThread();
    native_->FailLater(code);
}

void TCPSocket::OnConnected() {
    RaiseEvent(EventConnected, shared_from_this());
}

void TCPSocket::OnDataAvailable() {
    RaiseEvent(EventDataAvailable, shared_from_this());
}

void TCPSocket::OnError(std::int32_t code) {
    SetLastErrorCode(code);
    RaiseEvent(EventError, shared_from_this());
}

void TCPSocket::OnClosed() {
    // An orderly close carries no error of its own, so it is reported as a lost connection.
    SetLastErrorCode(SocketError::kLostConnection);
    RaiseEvent(EventError, shared_from_this());
}

} // namespace Ovelund
