#include "framework/net/HTTPSocket.h"

#include "framework/core/Assert.h"
#include "framework/net/HttpReplyParser.h"
#include "framework/net/HttpRequest.h"
#include "framework/net/HttpUrl.h"
#include "framework/runtime/UIThread.h"

#include <utility>

namespace Ovelund {

const ClassRecord& HTTPSocket::Lookup() {
    static const ClassRecord record =
        ClassBuilder<HTTPSocket>("HTTPSocket", &TCPSocket::Lookup())
            .NeverRaised(EventAuthenticationRequired, "AuthenticationRequired")
            .NeverRaised(EventConnected, "Connected")
            .NeverRaised(EventDownloadComplete, "DownloadComplete")
            .Event<std::int32_t>(EventError, "Error")
            .NeverRaised(EventHeadersReceived, "HeadersReceived")
            .Event<String, std::int32_t, Ref<InternetHeaders>, String>(EventPageReceived, "PageReceived")
            .NeverRaised(EventProxyAuthenticationRequired, "ProxyAuthenticationRequired")
            .NeverRaised(EventReceiveProgress, "ReceiveProgress")
            .Property("HTTPProxyAddress", &HTTPSocket::SetHTTPProxyAddress, &HTTPSocket::HTTPProxyAddress)
            .Property("HTTPProxyPort", &HTTPSocket::SetHTTPProxyPort, &HTTPSocket::HTTPProxyPort)
            .Property("Yield", &HTTPSocket::SetYield, &HTTPSocket::Yield)
            .Build();
    return record;
}

HTTPSocket::HTTPSocket() = default;

HTTPSocket::~HTTPSocket() = default;

void HTTPSocket::Constructor() {
    requestHeaders_ = ClientDefaultHeaders();
    SetPort(80);
}

// Yield is kept for designs that set it; Get never blocks, so there is nothing to yield to.
void HTTPSocket::Get(const String& url) {
    CheckUIThread();
    Close();
    url_ = url;
    requestBytes_.clear();
    reply_ = std::make_unique<HttpReplyParser>();
    SetLastErrorCode(0);

    const HttpUrl target = HttpUrl::Split(url, Port(), HttpProxy{proxyAddress_, proxyPort_});
    if (!target.IsValid()) {
        FailLater(target.error);
        return;
    }
    requestBytes_ = RequestBytes(target, requestHeaders_);
    ConnectTo(target.address, target.port);
}

// Without a request (a connection the program made with Connect) the client writes and delivers nothing.
void HTTPSocket::OnConnected() {
    if (reply_)
        Write(requestBytes_);
}

void HTTPSocket::OnDataAvailable() {
    const String data = ReadAll();
    if (!reply_)
        return;
    reply_->Feed(data.data(), data.size());
    Advance();
}

// What arrived before the break was offered first, so a reply complete by its Content-length is out already.
void HTTPSocket::OnError(std::int32_t code) {
    if (!reply_)
        return;
    Close();
    DeliverError(code);
}

void HTTPSocket::OnClosed() {
    if (!reply_)
        return;
    const String rest = ReadAll();
    reply_->Feed(rest.data(), rest.size());
    reply_->FinishOnClose();
    Advance();
}

// The connection goes before the program hears of the outcome, so that its handler may start the next Get.
void HTTPSocket::Advance() {
    OVELUND_ASSERT(reply_);
    switch (reply_->CurrentState()) {
    case HttpReplyParser::State::NeedMore:
        return;
    case HttpReplyParser::State::Complete:
        Close();
        DeliverPage();
        return;
    case HttpReplyParser::State::Failed:
        Close();
        DeliverError(reply_->ErrorCode());
        return;
    }
}

void HTTPSocket::DeliverPage() {
    const std::unique_ptr<HttpReplyParser> reply = std::move(reply_);
    RaiseEvent(EventPageReceived, shared_from_this(), url_, reply->Status(),
               std::make_shared<InternetHeaders>(reply->Headers()), reply->Body());
}

void HTTPSocket::DeliverError(std::int32_t code) {
    reply_.reset();
    SetLastErrorCode(code);
    RaiseEvent(EventError, shared_from_this(), code);
}

} // namespace Ovelund
