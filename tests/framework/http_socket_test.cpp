// The socket classes against a real loopback server: the request bytes the HTTP client sends, each way a
// reply can end, the errors before a connection, and a client dropped while its request runs.

#include "framework/core/ClassRecord.h"
#include "framework/core/EventSource.h"
#include "framework/net/HTTPSocket.h"
#include "framework/net/HostResolver.h"
#include "framework/net/HttpReplyParser.h"
#include "framework/net/SocketErrors.h"
#include "framework/net/TCPSocket.h"
#include "support/ClosedLoopbackPort.h"
#include "support/FullBacklogListener.h"
#include "support/LoopbackServer.h"
#include "support/NoFreeFileDescriptors.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Ovelund {
namespace {

using testing_support::LoopbackServer;
using testing_support::RunFor;
using testing_support::RunUntil;
using testing_support::Script;

// ---- the program's side ----

struct Page {
    // One PageReceived event as the handler got it; tests compare url with the string they passed
    // to Get, so it must come back exactly as given.
    String url;
    std::int32_t status;
    Ref<InternetHeaders> headers;
    String content;
};

// Collects both kinds of outcome of an HTTP request, pages and error codes, in arrival order;
// tests judge a request by the sum of the two, so a request that reports twice, or reports a page
// and an error, shows up as a count above one.
class Recorder : public Object {
public:
    // The parameters follow the type string given to RuntimeCreateDelegate in NewClient, in the
    // same order. The page is stored before onOutcome runs, so the hook already sees it counted.
    void PageReceived(Ref<HTTPSocket> sender, String url, std::int32_t status, Ref<InternetHeaders> headers,
                      String content) {
        pages.push_back(Page{std::move(url), status, std::move(headers), std::move(content)});
        // onOutcome stays empty unless a test sets it; the check keeps an unset hook from throwing
        // std::bad_function_call.
        if (onOutcome)
            onOutcome(sender);
    }
    // Only the code is kept; the error test compares the socket's LastErrorCode separately against
    // the same value.
    void Error(Ref<HTTPSocket> sender, std::int32_t code) {
        errors.push_back(code);
        if (onOutcome)
            onOutcome(sender);
    }

    // Every test waits for this count to rise above zero, then runs the loop a while longer so
    // that a late second outcome would raise it past one.
    std::size_t outcomes() const { return pages.size() + errors.size(); }

    std::vector<Page> pages;
    std::vector<std::int32_t> errors;
    // Runs inside the socket's own event, after the outcome is recorded, so tests use it to drop
    // or reuse the socket in the middle of an event or to sample the server's state at the moment
    // of delivery.
    std::function<void(const Ref<HTTPSocket>&)> onOutcome;
};

// Builds an HTTPSocket, runs its Constructor as a separate step after make_shared, as the
// construction test also does, and wires both of its events to the recorder.
Ref<HTTPSocket> NewClient(const Ref<Recorder>& recorder) {
    auto socket = std::make_shared<HTTPSocket>();
    socket->Constructor();
    // The string given with each delegate spells out the handler's parameter types in order and
    // has to match the member function's signature.
    RuntimeAddEventHandler(*socket, HTTPSocket::EventPageReceived,
                           RuntimeCreateDelegate(&Recorder::PageReceived, recorder,
                                                 "( HTTPSocket, String, Int32, InternetHeaders, String )",
                                                 true));
    RuntimeAddEventHandler(*socket, HTTPSocket::EventError,
                           RuntimeCreateDelegate(&Recorder::Error, recorder, "( HTTPSocket, Int32 )", true));
    return socket;
}

String UrlAt(std::uint16_t port, const String& path = "/files/page.xml") {
    return "http://www.site.example:" + std::to_string(port) + path;
}

// Replaces each "{port}" in `text`.
String WithPort(String text, std::uint16_t port) {
    const String mark = "{port}";
    // The search resumes where the port's digits were written; digits never contain the mark, so
    // the loop ends. "a{port}b{port}" with 8080 becomes "a8080b8080" in two passes.
    for (auto at = text.find(mark); at != String::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(port));
    return text;
}

class HttpSocketTest : public testing::Test {
protected:
    // Every test of the fixture starts with the same three names. SetHostAddressMap is a free
    // function whose map outlives the test, so TearDown empties it again.
    void SetUp() override {
        // nohost.example has no address: its name fails as an unknown one does, and no resolver is asked.
        SetHostAddressMap(
            {{"www.site.example", "127.0.0.1"}, {"proxy.site.example", "127.0.0.1"}, {"nohost.example", ""}});
    }
    void TearDown() override { SetHostAddressMap({}); }

    // A fresh recorder for each test, since gtest builds a new fixture object for every test it
    // runs.
    Ref<Recorder> recorder = std::make_shared<Recorder>();
};

// ---- the request ----

constexpr std::int32_t kServerPort = -1; // stands for the test server's port

struct RequestCase {
    const char* name;
    const char* url;
    std::int32_t clientPort; // the client's Port; 80 is what Constructor sets
    bool viaProxy;           // proxy.site.example at the server's port
    // The exact bytes the server must read, with each {port} filled in by WithPort before the
    // comparison.
    const char* request;
};

// gtest finds this overload and prints a failing case by its name instead of the raw request
// bytes.
void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpSocketRequest : public HttpSocketTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(HttpSocketRequest, SendsTheExactRequestBytes) {
    const RequestCase& c = GetParam();
    // A bare status line is enough: the test needs one page only to know that the request went out
    // whole.
    LoopbackServer server(Script{{"HTTP/1.0 200 OK\r\n\r\n"}});
    ASSERT_TRUE(server.listening());
    Ref<HTTPSocket> socket = NewClient(recorder);
    // kServerPort becomes the live server's port, for the case where the URL carries no port and
    // the client's own Port must be dialed.
    socket->SetPort(c.clientPort == kServerPort ? server.port() : c.clientPort);
    // Through a proxy the connection goes to proxy.site.example, mapped to loopback, at the
    // server's port, so the same server reads the proxied request line.
    if (c.viaProxy) {
        socket->SetHTTPProxyAddress("proxy.site.example");
        socket->SetHTTPProxyPort(server.port());
    }
    const String url = WithPort(c.url, server.port());

    socket->Get(url);
    // Get only starts the request; RunUntil drives the event loop until a page or an error
    // arrives.
    ASSERT_TRUE(RunUntil([&] { return recorder->outcomes() > 0; }));

    // server.request() holds what the server read on the connection, compared byte for byte.
    EXPECT_EQ(server.request(), WithPort(c.request, server.port()));
    ASSERT_EQ(recorder->pages.size(), 1u);
    EXPECT_EQ(recorder->pages[0].url, url);
    EXPECT_EQ(recorder->pages[0].status, 200);
}

// The cases trace how a URL splits into request line and Host header. PathAndPortInTheUrl shows
// the URL's port winning over a client Port of 80; ClientPortWhenTheUrlHasNone dials the client's
// Port and leaves the port out of Host; HostNamesMapWithoutRegardToCase keeps the name's case in
// Host; ThroughAProxy sends the whole URL as target, and far.site.example, unmapped, is never
// dialed.
INSTANTIATE_TEST_SUITE_P(
    , HttpSocketRequest,
    testing::Values(
        RequestCase{"PathAndPortInTheUrl", "http://www.site.example:{port}/files/page.xml", 80, false,
                    "GET /files/page.xml HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\n"
                    "Host: www.site.example:{port}\r\n\r\n"},
        RequestCase{
            "NoPath", "http://www.site.example:{port}", 80, false,
            "GET / HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: www.site.example:{port}\r\n\r\n"},
        RequestCase{"NoScheme", "www.site.example:{port}/a/b?c=d", 80, false,
                    "GET /a/b?c=d HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\n"
                    "Host: www.site.example:{port}\r\n\r\n"},
        RequestCase{
            "PortZeroTakesTheUrlsPort", "http://www.site.example:{port}/x", 0, false,
            "GET /x HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: www.site.example:{port}\r\n\r\n"},
        RequestCase{
            "ClientPortWhenTheUrlHasNone", "http://www.site.example/x", kServerPort, false,
            "GET /x HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: www.site.example\r\n\r\n"},
        RequestCase{
            "HostNamesMapWithoutRegardToCase", "http://WWW.Site.EXAMPLE:{port}/", 80, false,
            "GET / HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\nHost: WWW.Site.EXAMPLE:{port}\r\n\r\n"},
        RequestCase{"ThroughAProxy", "http://far.site.example/x", 80, true,
                    "GET http://far.site.example/x HTTP/1.0\r\nAccept: */*\r\nAccept-Language: en\r\n"
                    "Host: far.site.example\r\n\r\n"}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// ---- replies ----

struct ReplyCase {
    const char* name;
    // What the loopback server sends, chunk by chunk, and how it ends the connection afterwards.
    Script script;
    std::int32_t status;
    std::string content;
    const char* header; // a header the reply must carry, "" for none
    // Compared against the value the page's headers give for header, when header is not empty.
    const char* headerValue;
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

// Splits text into one-character chunks so that the server sends a reply a byte at a time, each
// after the script's delay; "ab" gives {"a", "b"}.
std::vector<std::string> Bytewise(const std::string& text) {
    std::vector<std::string> bytes;
    for (char c : text)
        bytes.emplace_back(1, c);
    return bytes;
}

class HttpSocketReply : public HttpSocketTest, public testing::WithParamInterface<ReplyCase> {};

// A reply that keeps its connection open can only end by its Content-length: the client closes first. One
// that the server closes must not be delivered before that close.
TEST_P(HttpSocketReply, DeliversOnePageWithTheBodyAsReceived) {
    const ReplyCase& c = GetParam();
    LoopbackServer server(c.script);
    ASSERT_TRUE(server.listening());
    Ref<HTTPSocket> socket = NewClient(recorder);
    // Set inside the handler, so it tells whether the server had closed at the moment of delivery,
    // not afterwards.
    bool serverClosedAtDelivery = false;
    recorder->onOutcome = [&](const Ref<HTTPSocket>&) {
        serverClosedAtDelivery = server.serverClosed();
    };

    socket->Get(UrlAt(server.port()));
    ASSERT_TRUE(RunUntil([&] { return recorder->outcomes() > 0; }));
    // Three endings: the server resets, the server closes, or the server keeps the connection
    // open.
    if (c.script.resetAfter) {
        RunFor(); // a reset after a complete reply changes nothing
    } else if (c.script.closeAfter) {
        // A reply that ends on close must not be delivered before that close, or a body still on
        // its way would be cut short.
        EXPECT_TRUE(serverClosedAtDelivery);
        // More loop time, so that a second outcome would be caught by the single-page check below.
        RunFor();
    } else {
        // The server keeps the connection open, so the reply can only end at Content-length, and
        // the client must then close.
        EXPECT_TRUE(RunUntil([&] { return server.clientClosed(); })) << "the client closes the connection";
    }

    EXPECT_TRUE(recorder->errors.empty());
    ASSERT_EQ(recorder->pages.size(), 1u);
    const Page& page = recorder->pages[0];
    EXPECT_EQ(page.url, UrlAt(server.port()));
    EXPECT_EQ(page.status, c.status);
    EXPECT_EQ(page.content, c.content);
    // A page must carry a headers object even when the reply has no headers; those cases check a
    // count of zero instead.
    ASSERT_TRUE(page.headers);
    // *c.header reads the first character, so an empty string selects the no-header branch.
    if (*c.header)
        EXPECT_EQ(page.headers->Value(c.header), c.headerValue);
    else
        EXPECT_EQ(page.headers->Count(), 0);
}

// Built with an explicit length of 6, so the NUL byte stays inside; a plain literal would end the
// string there.
const std::string kBinaryBody("a\0b\xff\r\n", 6);
// Content-length 11 matches <a>body</a> exactly: 3 + 4 + 4 bytes, so the client can finish the
// reply without waiting for a close.
const std::string kCrLfReply =
    "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-length: 11\r\n\r\n<a>body</a>";

// BodyLongerThanContentLength keeps hello and drops EXTRA. ContentLengthZeroEndsOnClose shows a
// length of 0 read as no length at all: the later chunk "late" still becomes the body, delivered
// on close. ServerClosesAtOnce expects a page with status 0 and no body, not an error. The three
// line-break cases prove CR, LF and CRLF each end a header line.
INSTANTIATE_TEST_SUITE_P(
    , HttpSocketReply,
    testing::Values(
        ReplyCase{"CompleteByContentLength",
                  {{kCrLfReply}, 0, false},
                  200,
                  "<a>body</a>",
                  "Content-Type",
                  "text/xml"},
        ReplyCase{"NotFoundWithABody",
                  {{"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<h1>gone</h1>"}},
                  404,
                  "<h1>gone</h1>",
                  "Content-Type",
                  "text/html"},
        ReplyCase{"ResetAfterTheContentLength",
                  {{kCrLfReply}, 0, false, true, true},
                  200,
                  "<a>body</a>",
                  "Content-Type",
                  "text/xml"},
        ReplyCase{"BodyLongerThanContentLength",
                  {{"HTTP/1.0 200 OK\r\nContent-length: 5\r\n\r\nhelloEXTRA"}, 0, false},
                  200,
                  "hello",
                  "Content-length",
                  "5"},
        ReplyCase{"ContentLengthZeroEndsOnClose",
                  {{"HTTP/1.0 200 OK\r\nContent-length: 0\r\n\r\n", "late"}, 20},
                  200,
                  "late",
                  "Content-length",
                  "0"},
        ReplyCase{"NoContentLengthEndsOnClose",
                  {{"HTTP/1.0 200 OK\r\nServer: test\r\n\r\nfirst ", "second"}, 20},
                  200,
                  "first second",
                  "Server",
                  "test"},
        ReplyCase{"ServerClosesAtOnce", {{}, 0, true, false}, 0, "", "", ""},
        ReplyCase{"HeaderBlockOnly", {{"HTTP/1.0 204 No Content\r\n\r\n"}}, 204, "", "", ""},
        ReplyCase{
            "BinaryBody", {{"HTTP/1.0 200 OK\r\nX: y\r\n\r\n" + kBinaryBody}}, 200, kBinaryBody, "X", "y"},
        ReplyCase{"LfLineBreaks",
                  {{"HTTP/1.0 200 OK\nContent-Type: text/plain\nContent-length: 4\n\nbody"}, 0, false},
                  200,
                  "body",
                  "Content-Type",
                  "text/plain"},
        ReplyCase{"CrLineBreaks",
                  {{"HTTP/1.0 200 OK\rContent-Type: text/plain\rContent-length: 4\r\rbody"}, 0, false},
                  200,
                  "body",
                  "Content-Type",
                  "text/plain"},
        ReplyCase{"MixedLineBreaks",
                  {{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\nContent-length: 4\r\r\nbody"}, 0, false},
                  200,
                  "body",
                  "Content-Type",
                  "text/plain"},
        ReplyCase{
            "ByteByByte", {Bytewise(kCrLfReply), 1, false}, 200, "<a>body</a>", "Content-Type", "text/xml"},
        ReplyCase{"ByteByByteEndingOnClose",
                  {Bytewise("HTTP/1.0 301 Moved\r\nLocation: /y\r\n\r\nmoved"), 1},
                  301,
                  "moved",
                  "Location",
                  "/y"}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

// ---- errors ----

enum class Target { Server, ClosedPort, Given };

struct ErrorCase {
    const char* name;
    Target target;
    const char* url; // for Target::Given
    Script script;   // for Target::Server
    // Expected both as the Error event's argument and as the socket's LastErrorCode afterwards.
    std::int32_t code;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpSocketError : public HttpSocketTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(HttpSocketError, ReportsOneErrorAndNoPage) {
    const ErrorCase& c = GetParam();
    // A server is built for every case, even those aimed elsewhere; cases that never reach it give
    // an empty script.
    LoopbackServer server(c.script);
    ASSERT_TRUE(server.listening());
    // A loopback port nobody listens on, so a connect there fails as the NobodyListens case
    // expects.
    testing_support::ClosedLoopbackPort closed;
    Ref<HTTPSocket> socket = NewClient(recorder);
    const String url = c.target == Target::Server       ? UrlAt(server.port())
                       : c.target == Target::ClosedPort ? UrlAt(closed.port())
                                                        : String(c.url);

    socket->Get(url);
    // Checked before the loop runs: even a URL or name error, found without any I/O, must wait for
    // the event loop, so no handler runs inside Get.
    EXPECT_EQ(recorder->outcomes(), 0u) << "the outcome comes on the event loop, not from inside Get";
    ASSERT_TRUE(RunUntil([&] { return recorder->outcomes() > 0; }));
    // More loop time, so that a second error or a late page would break the counts below.
    RunFor();

    EXPECT_TRUE(recorder->pages.empty());
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0], c.code);
    EXPECT_EQ(socket->LastErrorCode(), c.code);
}

// One byte past kMaxBody, sent after a header block with no length, so the cap is crossed while
// reading rather than announced.
const std::string kBodyOverCap(HttpReplyParser::kMaxBody + 1, 'x');
// kMaxHeaderBlock bytes in one header value: with the status line and the X-Pad name added, the
// block is over the cap whatever the cap is.
const std::string kHeaderOverCap(HttpReplyParser::kMaxHeaderBlock, 'h');

// PortOutOfRange uses 65536, one past the largest 16-bit port; PortNotANumber has the letter o in
// 8o. AnnouncedBodyOverTheCap announces twenty nines, more than a 64-bit integer holds, and
// expects kReplyTooLarge.
INSTANTIATE_TEST_SUITE_P(
    , HttpSocketError,
    testing::Values(
        ErrorCase{"NoServerName", Target::Given, "http://:8080/x", {}, SocketError::kInvalidUrl},
        ErrorCase{
            "BlankInTheUrl", Target::Given, "http://www.site.example/a b", {}, SocketError::kInvalidUrl},
        ErrorCase{
            "PortOutOfRange", Target::Given, "http://www.site.example:65536/", {}, SocketError::kInvalidPort},
        ErrorCase{
            "PortNotANumber", Target::Given, "http://www.site.example:8o/", {}, SocketError::kInvalidPort},
        ErrorCase{"NobodyListens", Target::ClosedPort, "", {}, SocketError::kLostConnection},
        ErrorCase{"NameWithoutAnAddress",
                  Target::Given,
                  "http://nohost.example/x",
                  {},
                  SocketError::kNameResolutionFailed},
        // A reply cut short is a lost connection, never a page: a close within the header block or before
        // the announced length, or a reset at any point before the reply is complete.
        ErrorCase{"ClosedBeforeTheContentLength",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nContent-length: 100\r\n\r\nshort"}},
                  SocketError::kLostConnection},
        ErrorCase{"ClosedWithinTheHeaderBlock",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nContent-"}},
                  SocketError::kLostConnection},
        ErrorCase{"ResetBeforeAnyByte",
                  Target::Server,
                  "",
                  {{}, 0, false, true, true},
                  SocketError::kLostConnection},
        ErrorCase{"ResetWithinTheHeaderBlock",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nContent-"}, 0, false, true, true},
                  SocketError::kLostConnection},
        ErrorCase{
            "ResetWithinABodyThatEndsOnClose",
            Target::Server,
            "",
            {{"HTTP/1.0 200 OK\r\n\r\n<CurrentVersion>3.1", ".0</CurrentVersion>"}, 20, false, true, true},
            SocketError::kLostConnection},
        ErrorCase{"ResetBeforeTheContentLength",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nContent-length: 100\r\n\r\nshort"}, 0, false, true, true},
                  SocketError::kLostConnection},
        ErrorCase{"BodyOverTheCap",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\n\r\n", kBodyOverCap}, 0, false},
                  SocketError::kReplyTooLarge},
        ErrorCase{"AnnouncedBodyOverTheCap",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nContent-length: 99999999999999999999\r\n\r\n"}, 0, false},
                  SocketError::kReplyTooLarge},
        ErrorCase{"HeaderBlockOverTheCap",
                  Target::Server,
                  "",
                  {{"HTTP/1.0 200 OK\r\nX-Pad: " + kHeaderOverCap + "\r\n\r\n"}, 0, false},
                  SocketError::kReplyTooLarge}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// A connect that fails inside the call that starts it still reports on the event loop: with no file
// descriptor left, the socket itself cannot be made.
TEST_F(HttpSocketTest, AConnectThatFailsAtOnceReportsOnTheEventLoop) {
    if (!testing_support::NoFreeFileDescriptors::kAvailable)
        GTEST_SKIP() << "the sanitizers need free file descriptors";
    Ref<HTTPSocket> socket = NewClient(recorder);
    {
        // While this object lives no descriptor is free, so Get cannot create its socket; the
        // scope closes before RunUntil, giving the descriptors back to the loop.
        testing_support::NoFreeFileDescriptors exhausted;
        socket->Get("http://127.0.0.1:1/x");
    }
    EXPECT_EQ(recorder->outcomes(), 0u);
    ASSERT_TRUE(RunUntil([&] { return recorder->outcomes() > 0; }));
    RunFor();
    EXPECT_TRUE(recorder->pages.empty());
    // Exactly one error, and of this kind: no connection attempt followed the failed socket
    // creation.
    EXPECT_EQ(recorder->errors, std::vector<std::int32_t>{SocketError::kOpenDriverError});
}

// ---- the client's life ----

TEST_F(HttpSocketTest, ANeverAnsweringServerGivesNoEventAndTheClientCanBeDropped) {
    // No chunks and no close: the server reads the request and then stays silent.
    LoopbackServer server(Script{{}, 0, false});
    Ref<HTTPSocket> socket = NewClient(recorder);
    socket->Get(UrlAt(server.port()));
    // Waits until the server has read the request, so the client is dropped in the middle of a
    // request and not before it starts.
    ASSERT_TRUE(RunUntil([&] { return !server.request().empty(); }));
    RunFor(300);
    EXPECT_EQ(recorder->outcomes(), 0u);

    // Dropping the only reference while the request is in flight must close the connection and
    // raise nothing, as the further run of the loop then checks.
    socket.reset();
    EXPECT_TRUE(RunUntil([&] { return server.clientClosed(); }))
        << "dropping the client closes its connection";
    RunFor();
    EXPECT_EQ(recorder->outcomes(), 0u);
}

// A host that never answers the connect: the listener's queue is full, so the system drops the client's
// requests unanswered. The system gives up on each attempt soon here, and the client starts it again, so the
// request waits without limit: no event comes until the client is closed, and none after.
TEST_F(HttpSocketTest, AConnectThatIsNeverAnsweredWaitsWithoutLimit) {
    testing_support::FullBacklogListener listener;
    const unsigned queuedBefore = listener.queued();
    // A static setter sets the limit for every socket, so RestoreLimit puts 0 back when the test
    // leaves, on a failed ASSERT too.
    TCPSocket::SetConnectAttemptLimit(200);
    struct RestoreLimit {
        ~RestoreLimit() { TCPSocket::SetConnectAttemptLimit(0); }
    } restore;
    Ref<HTTPSocket> socket = NewClient(recorder);

    socket->Get(UrlAt(listener.port()));
    // Waits up to 60 000 ms for a third attempt, which shows the client starting again after the
    // system gave up twice; an outcome ends the wait early and fails the checks below.
    RunUntil([&] { return socket->ConnectAttempts() >= 3 || recorder->outcomes() > 0; }, 60'000);
    EXPECT_EQ(recorder->outcomes(), 0u) << "the request ended";
    ASSERT_GE(socket->ConnectAttempts(), 3u) << "the system did not give up twice";
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_TRUE(listener.full());
    // An unchanged queue count shows no attempt reached the listener.
    EXPECT_EQ(listener.queued(), queuedBefore) << "no attempt got through";

    socket->Close();
    // After Close the attempt count must freeze: a closed socket starts no further attempt over
    // the next 300 ms of loop time.
    const std::uint64_t attempts = socket->ConnectAttempts();
    RunFor(300);
    EXPECT_EQ(recorder->outcomes(), 0u);
    EXPECT_EQ(socket->ConnectAttempts(), attempts);
}

struct DropCase {
    const char* name;
    Target target;
    const char* url;
    Script script;
    std::size_t chunksBeforeDrop; // the client is dropped once the server has sent this many
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpSocketDrop : public HttpSocketTest, public testing::WithParamInterface<DropCase> {};

TEST_P(HttpSocketDrop, ADroppedClientAbandonsItsRequestQuietly) {
    const DropCase& c = GetParam();
    LoopbackServer server(c.script);
    Ref<HTTPSocket> socket = NewClient(recorder);
    socket->Get(c.target == Target::Server ? UrlAt(server.port()) : String(c.url));
    // With zero, the client is dropped right after Get returns, while it still connects or while
    // its error waits for the loop.
    if (c.chunksBeforeDrop > 0) {
        ASSERT_TRUE(RunUntil([&] { return server.chunksSent() >= c.chunksBeforeDrop; }));
        RunFor(20); // lets the client read what was sent
    }

    socket.reset();
    // Runs for as long as the whole script takes to send, delayMs per chunk, plus 100;
    // InTheMiddleOfTheBody gives 50 × 3 + 100 = 250.
    RunFor(c.script.delayMs * static_cast<int>(c.script.chunks.size()) + 100);
    EXPECT_EQ(recorder->outcomes(), 0u);
}

// The two Given cases drop the client while its error is already due on the loop, so the drop must
// keep that error from being raised.
INSTANTIATE_TEST_SUITE_P(
    , HttpSocketDrop,
    testing::Values(DropCase{"WhileConnecting", Target::Server, "", {{kCrLfReply}}, 0},
                    DropCase{"WithANameFailureOnItsWay", Target::Given, "http://nohost.example/", {}, 0},
                    DropCase{"WithAnInvalidUrlsErrorOnItsWay", Target::Given, "http://:1/", {}, 0},
                    DropCase{"InTheMiddleOfTheHeaders",
                             Target::Server,
                             "",
                             {{"HTTP/1.0 200 OK\r\nContent-", "length: 4\r\n\r\nbody"}, 50, false},
                             1},
                    DropCase{"InTheMiddleOfTheBody",
                             Target::Server,
                             "",
                             {{"HTTP/1.0 200 OK\r\nContent-length: 8\r\n\r\nbo", "dy", "body"}, 50},
                             1}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// The window that holds the client closes in the client's own handler and drops it.
TEST_F(HttpSocketTest, AHandlerMayDropTheLastReferenceToItsClient) {
    LoopbackServer server(Script{{kCrLfReply}, 0, false});
    testing_support::ClosedLoopbackPort closed;
    // Three paths to an outcome, a page, a refused connect and an invalid URL, each with a fresh
    // client and recorder.
    for (const String& url : {UrlAt(server.port()), UrlAt(closed.port()), String("http://:1/")}) {
        SCOPED_TRACE(url);
        auto handlers = std::make_shared<Recorder>();
        Ref<HTTPSocket> socket = NewClient(handlers);
        // The hook resets the test's only reference from inside the socket's own event; afterwards
        // nothing outside the socket keeps it.
        handlers->onOutcome = [&](const Ref<HTTPSocket>&) {
            socket.reset();
        };
        socket->Get(url);
        ASSERT_TRUE(RunUntil([&] { return handlers->outcomes() > 0; }));
        RunFor();
        EXPECT_FALSE(socket);
        // Exactly one outcome: the dropped socket raised nothing more.
        EXPECT_EQ(handlers->outcomes(), 1u);
    }
}

TEST_F(HttpSocketTest, AHandlerMayStartTheNextRequest) {
    LoopbackServer server(Script{{"HTTP/1.0 200 OK\r\nContent-length: 2\r\n\r\nok"}, 0, false});
    Ref<HTTPSocket> socket = NewClient(recorder);
    const String second = UrlAt(server.port(), "/second");
    // Starts the second request from inside the first page's handler; the count check keeps the
    // second page from starting a third.
    recorder->onOutcome = [&](const Ref<HTTPSocket>& sender) {
        if (recorder->outcomes() == 1)
            sender->Get(second);
    };
    socket->Get(UrlAt(server.port()));
    ASSERT_TRUE(RunUntil([&] { return recorder->outcomes() >= 2; }));
    RunFor();

    // One connection for each Get, with no error between them.
    EXPECT_EQ(server.connections(), 2);
    EXPECT_TRUE(recorder->errors.empty());
    ASSERT_EQ(recorder->pages.size(), 2u);
    EXPECT_EQ(recorder->pages[1].url, second);
    EXPECT_EQ(recorder->pages[1].content, "ok");
}

// A second Get ends the first without an event for it, whatever stage the first had reached.
TEST_F(HttpSocketTest, ASecondGetAbandonsTheFirst) {
    LoopbackServer silent(Script{{}, 0, false});
    LoopbackServer answering(Script{{kCrLfReply}, 0, false});
    const String second = UrlAt(answering.port(), "/second");
    // The first request is abandoned at three stages: sent and unanswered, an invalid URL's error
    // pending, a name failure pending.
    for (const String& first :
         {UrlAt(silent.port()), String("http://:1/"), String("http://nohost.example/")}) {
        SCOPED_TRACE(first);
        auto handlers = std::make_shared<Recorder>();
        Ref<HTTPSocket> socket = NewClient(handlers);
        socket->Get(first);
        // For the silent server the test waits for the request, so that the second Get cuts in
        // after the bytes are sent rather than while connecting.
        if (first == UrlAt(silent.port())) {
            ASSERT_TRUE(RunUntil([&] { return !silent.request().empty(); }));
        }
        socket->Get(second);
        ASSERT_TRUE(RunUntil([&] { return handlers->outcomes() > 0; }));
        RunFor();
        EXPECT_TRUE(handlers->errors.empty());
        ASSERT_EQ(handlers->pages.size(), 1u);
        EXPECT_EQ(handlers->pages[0].url, second);
    }
    EXPECT_TRUE(silent.clientClosed());
}

// ---- construction, class records and name mapping ----

TEST_F(HttpSocketTest, ConstructionAndTheDesignsPropertyNames) {
    auto socket = std::make_shared<HTTPSocket>();
    socket->Constructor();
    // Constructor sets port 80 and three default request headers, Content-length 0 among them even
    // for a GET.
    EXPECT_EQ(socket->Port(), 80);
    EXPECT_EQ(socket->RequestHeaders().Value("Accept"), "*/*");
    EXPECT_EQ(socket->RequestHeaders().Value("Accept-Language"), "en");
    EXPECT_EQ(socket->RequestHeaders().Value("Content-length"), "0");

    const ClassRecord& record = HTTPSocket::Lookup();
    EXPECT_EQ(record.FullName(), "HTTPSocket");
    // The class records chain HTTPSocket to TCPSocket to SocketCore to Object.
    EXPECT_EQ(record.Base(), &TCPSocket::Lookup());
    EXPECT_EQ(TCPSocket::Lookup().Base(), &SocketCore::Lookup());
    EXPECT_EQ(SocketCore::Lookup().Base(), &Object::Lookup());
    ASSERT_TRUE(record.FindEvent(HTTPSocket::EventPageReceived));
    EXPECT_EQ(record.FindEvent(HTTPSocket::EventPageReceived)->name, "PageReceived");
    EXPECT_EQ(record.FindEvent(HTTPSocket::EventError)->name, "Error");

    struct Key {
        const char* name;
        PropertyType type;
        PropertyValue value;
    };
    // Properties are found by their lower-camel names; each is set through its record and read
    // back, then the typed accessors below show the record reached the same field.
    for (const Key& key :
         {Key{"httpProxyAddress", PropertyType::String, String("proxy.site.example")},
          Key{"httpProxyPort", PropertyType::Int32, std::int32_t{3128}},
          Key{"yield", PropertyType::Boolean, true}, Key{"port", PropertyType::Int32, std::int32_t{0}},
          Key{"address", PropertyType::String, String("www.site.example")}}) {
        SCOPED_TRACE(key.name);
        const PropertyRecord* property = record.FindProperty(key.name);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->type, key.type);
        property->set(*socket, key.value);
        EXPECT_EQ(property->get(*socket), key.value);
    }
    EXPECT_EQ(socket->HTTPProxyAddress(), "proxy.site.example");
    EXPECT_EQ(socket->HTTPProxyPort(), 3128);
    EXPECT_TRUE(socket->Yield());
    // The property accepts port 0, although Connect reports 0 as kInvalidPort in the TCP test
    // below.
    EXPECT_EQ(socket->Port(), 0);
}

TEST(HttpSocketHostResolver, MapsNamesWithoutRegardToCaseAndPassesOthersThrough) {
    // Keys are stored with mixed case; lookups in any case find them.
    SetHostAddressMap({{"Www.Site.example", "127.0.0.1"}, {"NoHost.example", ""}});
    EXPECT_EQ(ResolveHostForConnection("www.site.example"), "127.0.0.1");
    EXPECT_EQ(ResolveHostForConnection("WWW.SITE.EXAMPLE"), "127.0.0.1");
    // An empty address gives nullopt, which HTTPSocket reports as kNameResolutionFailed in the
    // NameWithoutAnAddress case.
    EXPECT_EQ(ResolveHostForConnection("nohost.example"), std::nullopt) << "mapped to no address";
    // An unmapped name comes back unchanged, to be resolved as usual; so does an empty name.
    EXPECT_EQ(ResolveHostForConnection("other.site.example"), "other.site.example");
    EXPECT_EQ(ResolveHostForConnection(""), "");
    SetHostAddressMap({});
    // Once the map is cleared, even a name mapped before passes through unchanged.
    EXPECT_EQ(ResolveHostForConnection("www.site.example"), "www.site.example");
}

// ---- the plain TCP socket under the client ----

class TcpRecorder : public Object {
public:
    // Writes the request as soon as the connection is up, so the server's request() shows what was
    // sent.
    void Connected(Ref<TCPSocket> sender) {
        ++connected;
        sender->Write("ping\r\n\r\n");
    }
    // ReadAll empties what is buffered; the peer's two chunks may arrive in one event or two, and
    // only the joined data is checked.
    void DataAvailable(Ref<TCPSocket> sender) { data += sender->ReadAll(); }
    // The Error event brings no code, so the handler reads LastErrorCode from the sender.
    void Error(Ref<TCPSocket> sender) { errors.push_back(sender->LastErrorCode()); }

    int connected = 0;
    String data;
    std::vector<std::int32_t> errors;
};

// Unlike NewClient, no Constructor is called; the three events are SocketCore's.
Ref<TCPSocket> NewTcpSocket(const Ref<TcpRecorder>& recorder) {
    auto socket = std::make_shared<TCPSocket>();
    RuntimeAddEventHandler(*socket, SocketCore::EventConnected,
                           RuntimeCreateDelegate(&TcpRecorder::Connected, recorder, "( TCPSocket )", true));
    RuntimeAddEventHandler(
        *socket, SocketCore::EventDataAvailable,
        RuntimeCreateDelegate(&TcpRecorder::DataAvailable, recorder, "( TCPSocket )", true));
    RuntimeAddEventHandler(*socket, SocketCore::EventError,
                           RuntimeCreateDelegate(&TcpRecorder::Error, recorder, "( TCPSocket )", true));
    return socket;
}

TEST_F(HttpSocketTest, TheTcpLayerRaisesConnectedDataAndThePeersCloseAsError) {
    // Two chunks 10 apart, then the server closes.
    LoopbackServer server(Script{{"hel", "lo"}, 10});
    auto events = std::make_shared<TcpRecorder>();
    Ref<TCPSocket> socket = NewTcpSocket(events);
    // Mixed case shows the TCP layer maps names through the same table as the HTTP client.
    socket->SetAddress("WWW.site.example");
    socket->SetPort(server.port());
    socket->Connect();
    // The peer's orderly close is raised as an error, so the wait ends on the first error.
    ASSERT_TRUE(RunUntil([&] { return !events->errors.empty(); }));
    RunFor();

    EXPECT_EQ(server.request(), "ping\r\n\r\n");
    EXPECT_EQ(events->connected, 1);
    EXPECT_EQ(events->data, "hello");
    EXPECT_EQ(events->errors, std::vector<std::int32_t>{SocketError::kLostConnection});
    EXPECT_FALSE(socket->IsConnected());
}

TEST_F(HttpSocketTest, TheTcpLayerReportsConnectionsThatCannotBeMade) {
    struct Case {
        std::int32_t port;
        std::int32_t code;
    };
    testing_support::ClosedLoopbackPort closed;
    // A refused connect reports kLostConnection; ports 0 and 65536 are out of range and report
    // kInvalidPort.
    for (const Case& c : {Case{closed.port(), SocketError::kLostConnection},
                          Case{0, SocketError::kInvalidPort}, Case{65536, SocketError::kInvalidPort}}) {
        SCOPED_TRACE(c.port);
        auto events = std::make_shared<TcpRecorder>();
        Ref<TCPSocket> socket = NewTcpSocket(events);
        socket->SetAddress("127.0.0.1");
        socket->SetPort(c.port);
        socket->Connect();
        // Connect raises nothing itself; even the port errors come on the loop.
        EXPECT_TRUE(events->errors.empty());
        ASSERT_TRUE(RunUntil([&] { return !events->errors.empty(); }));
        RunFor();
        EXPECT_EQ(events->connected, 0);
        EXPECT_EQ(events->errors, std::vector<std::int32_t>{c.code});
    }
}

// ---- a plain socket that its own handler closes, drops or connects again ----

enum class TcpEvent { Connected, DataAvailable, Error };

// Notes a plain socket's events in order, answers Connected with a request as TcpRecorder does, and calls
// `act` in the first event of the kind `actIn`.
class ActingTcpHandlers : public Object {
public:
    void Connected(Ref<TCPSocket> sender) {
        sender->Write("ping\r\n\r\n");
        // Noted after the write, as the data after the read, so act sees the event's own work
        // already done.
        Note(TcpEvent::Connected, sender);
    }
    void DataAvailable(Ref<TCPSocket> sender) {
        data += sender->ReadAll();
        Note(TcpEvent::DataAvailable, sender);
    }
    void Error(Ref<TCPSocket> sender) {
        errors.push_back(sender->LastErrorCode());
        Note(TcpEvent::Error, sender);
    }

    std::vector<TcpEvent> events;
    String data;
    std::vector<std::int32_t> errors;
    TcpEvent actIn = TcpEvent::Connected;
    std::function<void(const Ref<TCPSocket>&)> act;

private:
    // std::exchange empties act before calling it, so it runs once and an event raised again
    // inside it, such as the second connection's Connected, does not run it twice; the function
    // taken out lives until the call ends.
    void Note(TcpEvent event, const Ref<TCPSocket>& sender) {
        events.push_back(event);
        if (act && event == actIn)
            std::exchange(act, nullptr)(sender);
    }
};

Ref<TCPSocket> NewActingTcpSocket(const Ref<ActingTcpHandlers>& handlers) {
    auto socket = std::make_shared<TCPSocket>();
    using Handler = void (ActingTcpHandlers::*)(Ref<TCPSocket>);
    for (auto [event, handler] :
         {std::pair<int, Handler>{SocketCore::EventConnected, &ActingTcpHandlers::Connected},
          {SocketCore::EventDataAvailable, &ActingTcpHandlers::DataAvailable},
          {SocketCore::EventError, &ActingTcpHandlers::Error}})
        RuntimeAddEventHandler(*socket, event,
                               RuntimeCreateDelegate(handler, handlers, "( TCPSocket )", true));
    return socket;
}

enum class InHandler { Drop, CloseAndConnectAgain };

struct InHandlerCase {
    const char* name;
    TcpEvent actIn;
    Script script; // the server's; none for a refused connect
    bool refused;
    // The events of one connection, from the first to the last: each DataAvailable brings "hello".
    std::vector<TcpEvent> connection;
};

void PrintTo(const InHandlerCase& c, std::ostream* out) {
    *out << c.name;
}

class TcpSocketInItsOwnHandler : public HttpSocketTest,
                                 public testing::WithParamInterface<std::tuple<InHandlerCase, InHandler>> {};

// The socket's own handler lets it go, or closes it and connects again: the events of the first connection up
// to that handler, then, connected again, those of a fresh connection.
TEST_P(TcpSocketInItsOwnHandler, ActsOnTheSocketAsAnywhereElse) {
    const auto& c = std::get<0>(GetParam());
    const auto action = std::get<1>(GetParam()); // a plain name, so that the lambdas below may capture it
    LoopbackServer server(c.script);
    ASSERT_TRUE(server.listening());
    testing_support::ClosedLoopbackPort closed;
    auto handlers = std::make_shared<ActingTcpHandlers>();
    Ref<TCPSocket> socket = NewActingTcpSocket(handlers);
    // Watches the socket without keeping it alive, to show that a Drop freed it.
    const WeakRef<TCPSocket> weak = socket;
    bool acted = false;
    handlers->actIn = c.actIn;
    handlers->act = [&](const Ref<TCPSocket>& sender) {
        acted = true;
        if (action == InHandler::Drop) {
            socket.reset();
        } else {
            // Close and Connect on the sender inside its own handler; the server then counts a
            // second connection.
            sender->Close();
            sender->Connect();
        }
    };

    // The connection's events up to and including the first of kind actIn: actIn DataAvailable on
    // {Connected, DataAvailable, Error} gives {Connected, DataAvailable}. A drop stops there; a
    // reconnect appends a whole fresh connection.
    std::vector<TcpEvent> expected(c.connection.begin(),
                                   std::find(c.connection.begin(), c.connection.end(), c.actIn) + 1);
    if (action == InHandler::CloseAndConnectAgain)
        expected.insert(expected.end(), c.connection.begin(), c.connection.end());
    socket->SetAddress("127.0.0.1");
    socket->SetPort(c.refused ? closed.port() : server.port());
    socket->Connect();
    ASSERT_TRUE(RunUntil([&] { return acted && handlers->events.size() >= expected.size(); }));
    RunFor();

    EXPECT_EQ(handlers->events, expected);
    String data;
    std::vector<std::int32_t> errors;
    // Each expected DataAvailable brings the script's single "hello" and each Error is
    // kLostConnection; a refused connect gives no data and one error.
    for (TcpEvent event : expected) {
        if (event == TcpEvent::DataAvailable)
            data += "hello";
        else if (event == TcpEvent::Error)
            errors.push_back(SocketError::kLostConnection);
    }
    EXPECT_EQ(handlers->data, data);
    EXPECT_EQ(handlers->errors, errors);
    if (action == InHandler::Drop) {
        EXPECT_TRUE(weak.expired());
        // The server can only see the drop close the connection if it was still open: not after an
        // Error, nor when the script closes it itself.
        if (expected.back() != TcpEvent::Error && !c.script.closeAfter) {
            EXPECT_TRUE(RunUntil([&] { return server.clientClosed(); }))
                << "the dropped socket's connection ends";
        }
    } else if (!c.refused) {
        EXPECT_EQ(server.connections(), 2);
    }
}

// Combine crosses six cases with both actions, twelve tests in all.
INSTANTIATE_TEST_SUITE_P(
    , TcpSocketInItsOwnHandler,
    testing::Combine(
        testing::Values(InHandlerCase{"Connected",
                                      TcpEvent::Connected,
                                      {{"hello"}, 0, false},
                                      false,
                                      {TcpEvent::Connected, TcpEvent::DataAvailable}},
                        InHandlerCase{"DataAvailable",
                                      TcpEvent::DataAvailable,
                                      {{"hello"}, 0, false},
                                      false,
                                      {TcpEvent::Connected, TcpEvent::DataAvailable}},
                        InHandlerCase{"DataAvailableWithThePeersClose",
                                      TcpEvent::DataAvailable,
                                      {{"hello"}},
                                      false,
                                      {TcpEvent::Connected, TcpEvent::DataAvailable, TcpEvent::Error}},
                        InHandlerCase{"ErrorOfThePeersClose",
                                      TcpEvent::Error,
                                      {{"hello"}},
                                      false,
                                      {TcpEvent::Connected, TcpEvent::DataAvailable, TcpEvent::Error}},
                        InHandlerCase{"ErrorOfAReset",
                                      TcpEvent::Error,
                                      {{"hello"}, 0, false, true, true},
                                      false,
                                      {TcpEvent::Connected, TcpEvent::DataAvailable, TcpEvent::Error}},
                        InHandlerCase{
                            "ErrorOfARefusedConnect", TcpEvent::Error, {}, true, {TcpEvent::Error}}),
        testing::Values(InHandler::Drop, InHandler::CloseAndConnectAgain)),
    [](const testing::TestParamInfo<std::tuple<InHandlerCase, InHandler>>& info) {
        // Appends the action to the case's name, as in Connected_Drop.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == InHandler::Drop ? "_Drop" : "_CloseAndConnectAgain");
    });

// The handler lets its socket go, then runs the event loop as a modal dialog does, while more bytes and the
// peer's close come in.
TEST_F(HttpSocketTest, ASocketLetGoRaisesNothingInItsHandlersOwnEventLoop) {
    LoopbackServer server(Script{{"hello", "more"}, 30});
    auto handlers = std::make_shared<ActingTcpHandlers>();
    Ref<TCPSocket> socket = NewActingTcpSocket(handlers);
    const WeakRef<TCPSocket> weak = socket;
    handlers->actIn = TcpEvent::DataAvailable;
    // Inside DataAvailable the socket is let go, then the loop is run nested until the server has
    // closed; the socket, already gone, must raise nothing in that loop.
    handlers->act = [&](const Ref<TCPSocket>&) {
        socket.reset();
        RunUntil([&] { return server.serverClosed(); });
        RunFor();
    };
    socket->SetAddress("127.0.0.1");
    socket->SetPort(server.port());
    socket->Connect();
    // The outer wait ends once the nested loop in the handler has returned and the socket is
    // freed.
    ASSERT_TRUE(RunUntil([&] { return weak.expired(); }));
    RunFor();

    // Only the two events up to the drop; the peer's close raised no Error after it.
    EXPECT_EQ(handlers->events, (std::vector<TcpEvent>{TcpEvent::Connected, TcpEvent::DataAvailable}));
    // A loaded machine may read both pieces at once; nothing is read after the drop either way.
    EXPECT_TRUE(handlers->data == "hello" || handlers->data == "hellomore") << handlers->data;
    EXPECT_TRUE(handlers->errors.empty());
}

} // namespace
} // namespace Ovelund
