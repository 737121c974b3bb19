/*
 * Runs the CurlHttp client against a real local server and checks responses, encodings, downloads,
 * cancellation, client lifetime and TLS verification. Completions are queued on MainThreadQueue
 * and run when the test thread drains it, so a test starts a request and then pumps until its
 * callback has set a local variable. Those callbacks capture locals by reference, which is why the
 * tests wait for completion, cancel, or destroy the client before the locals go away. Download
 * tests also count the files in a temporary directory to detect leftovers.
 */
#include "engine/web/CurlHttp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "TestHttpServer.h"
#include "WebTestSupport.h"
#include "engine/platform/Files.h"

namespace {

class CurlHttpTest : public ::testing::Test {
protected:
    // A completion left in the queue by an earlier test would refer to locals that no longer
    // exist, so the queue is emptied first.
    void SetUp() override { MainThreadQueue::Clear(); }

    // Sends and waits for the completion on this (the main) thread.
    HttpResponse Fetch(HttpRequest request) {
        // Stays empty until the callback runs, which tells a response that has not arrived from
        // one that arrived with empty fields.
        std::optional<HttpResponse> got;
        std::thread::id ranOn;
        http_.Send(std::move(request), [&](const HttpResponse& r) {
            got = r;
            ranOn = std::this_thread::get_id();
        });
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that
        // return void. On a timeout the test fails here and a default response is returned below.
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        EXPECT_EQ(ranOn, std::this_thread::get_id()) << "completions run on the main thread";
        return got.value_or(HttpResponse{});
    }

    // Members are destroyed in reverse order, so the client closes its connections before the
    // server's destructor waits for its connection threads. Swapping the two could leave that wait
    // hanging on a client that is still connected.
    TestHttpServer server_;
    CurlHttp http_;
};

// Rebuilds the body of the /big route from the same BigByte function, so the downloaded file can
// be compared in full.
std::string BigPattern() {
    std::string s(TestHttpServer::kBigSize, ' ');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = TestHttpServer::BigByte(i);
    return s;
}

}  // namespace

TEST_F(CurlHttpTest, GetReturnsStatusBodyAndHeaders) {
    const HttpResponse r = Fetch(HttpRequest::Get(server_.Url("/hello")));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.GetHeader("x-test"), "yes") << "header names are case-insensitive";
}

TEST_F(CurlHttpTest, StatusRedirectAndTransportOutcomes) {
    struct Case {
        const char* path;
        long status;
        bool wantError;
        const char* body;
        const char* why;
    };
    // In the /loop row the status is that of the last redirect received, so a response can carry
    // both a status and an error. Its body is not compared.
    const Case cases[] = {
        {"/missing", 404, false, "nope", "an error status is a response, not a transport error"},
        {"/redirect", 200, false, "hello", "redirects are followed"},
        {"/loop", 302, true, "", "endless redirects stop at the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const HttpResponse r = Fetch(HttpRequest::Get(server_.Url(c.path)));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(!r.error.empty(), c.wantError) << r.error;
        if (!c.wantError) {
            EXPECT_EQ(r.body, c.body);
        }
        EXPECT_FALSE(c.wantError && r.ok());
    }
}

TEST_F(CurlHttpTest, UnreachableServerIsAnError) {
    int port = 0;
    {
        // The inner scope starts a server just to obtain a port, then closes it, so nothing
        // listens there when the request is made.
        TestHttpServer gone;
        port = gone.port();
    }
    const HttpResponse r = Fetch(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/hello"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.empty());
}

TEST_F(CurlHttpTest, PostRawBodyArrivesByteForByte) {
    // The length is given explicitly because the bytes include a zero: built from the literal
    // alone, the string would end after "bin". The 0xff and the line break show that the body is
    // not treated as text.
    const std::string body("bin\0ary\xff\r\n", 10);
    const HttpResponse r = Fetch(HttpRequest::PostRaw(server_.Url("/echo"), body, "application/octet-stream"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.GetHeader("X-Got-Content-Type"), "application/octet-stream");
}

TEST_F(CurlHttpTest, PostFormIsUrlEncoded) {
    const HttpResponse r =
        Fetch(HttpRequest::PostForm(server_.Url("/echo"), {{"name", "a b&c"}, {"room", "R=1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // A space becomes %20 and not a plus sign, and the & and = inside values are escaped so that
    // they cannot be read as separators between fields.
    EXPECT_EQ(r.body, "name=a%20b%26c&room=R%3D1");
    EXPECT_EQ(r.GetHeader("X-Got-Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(CurlHttpTest, PostMultipartReadsBackWithPythonsParser) {
    HttpFilePart file;
    file.fieldName = "save";
    file.fileName = "room.bin";
    file.data = std::string("\x01\x02zip\0" "data", 10);
    const HttpResponse r = Fetch(HttpRequest::PostMultipart(server_.Url("/echo"), {{"room", "Alpha"}}, file));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string contentType(r.GetHeader("X-Got-Content-Type"));
    // The boundary is chosen by the client, so only the part of the header before it can be
    // compared.
    ASSERT_EQ(contentType.rfind("multipart/form-data; boundary=", 0), 0u) << contentType;

    WebTempDir dir;
    const auto message = dir / "message.eml";
    // A Content-Type header, a blank line and the echoed body together form a complete MIME
    // message, which lets an independent parser check the boundary, the part headers and the
    // binary data.
    const std::string mime = "Content-Type: " + contentType + "\r\n\r\n" + r.body;
    ASSERT_TRUE(Files::WriteAtomic(message, std::string_view(mime)));
    const std::string script =
        "import email,email.policy,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "for p in m.iter_parts():\n"
        "  print(p.get_param('name',header='content-disposition'), p.get_filename(), p.get_content_type(),"
        " p.get_payload(decode=True))\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python is started on it.
    std::ofstream(dir / "parse.py") << script;
    // Standard error is merged into the output so that a Python traceback shows up in the failed
    // comparison below.
    const std::string out =
        RunCommand(std::string(BRICKMOR_PYTHON) + " " + (dir / "parse.py").string() + " " + message.string() + " 2>&1");
    // The text field has no file name, hence None. The zero byte inside the file data must
    // survive, and Python prints it as \x00.
    EXPECT_EQ(out,
              "room None text/plain b'Alpha'\n"
              "save room.bin application/octet-stream b'\\x01\\x02zip\\x00data'\n");
}

TEST_F(CurlHttpTest, HeadersAreSentAndLineBreaksAreRefused) {
    HttpRequest ok = HttpRequest::Get(server_.Url("/headers"));
    ok.headers.push_back({"X-Room-Token", "abc123"});
    const HttpResponse r = Fetch(ok);
    EXPECT_NE(r.body.find("X-Room-Token: abc123\r\n"), std::string::npos) << r.body;

    HttpRequest injected = HttpRequest::Get(server_.Url("/headers"));
    // Sent as it stands, this value would end the X-A line and add X-Evil as a header of its own,
    // so the request has to fail before anything goes out.
    injected.headers.push_back({"X-A", "1\r\nX-Evil: 2"});
    const HttpResponse bad = Fetch(injected);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_EQ(bad.status, 0) << "nothing was sent";
}

TEST_F(CurlHttpTest, OnlyHttpSchemesAreFetched) {
    // The file path normally exists on Linux, so the empty body shows that the scheme was refused
    // and not that the file was missing.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        const HttpResponse r = Fetch(HttpRequest::Get(url));
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(CurlHttpTest, DownloadWritesTheFileAndReportsProgress) {
    WebTempDir dir;
    const auto target = dir / "room.sav";
    std::uint64_t lastReceived = 0, lastTotal = 0;
    int progressCalls = 0;
    std::optional<HttpResponse> got;
    http_.DownloadFile(
        server_.Url("/big"), target,
        [&](std::uint64_t received, std::uint64_t total) {
            ++progressCalls;
            EXPECT_GE(received, lastReceived) << "progress never goes back";
            lastReceived = received;
            lastTotal = total;
        },
        [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok()) << got->error;
    // The bytes go to the target file, so the response carries none of them.
    EXPECT_TRUE(got->body.empty());
    EXPECT_GE(progressCalls, 1);
    EXPECT_EQ(lastReceived, TestHttpServer::kBigSize) << "the last progress before completion is complete";
    EXPECT_EQ(lastTotal, TestHttpServer::kBigSize);
    // value_or turns an unreadable file into an empty string, which then fails the comparison
    // instead of dereferencing an empty optional.
    EXPECT_EQ(Files::ReadAllText(target).value_or(""), BigPattern());
    EXPECT_EQ(dir.count(), 1u) << "no temp file left";
}

TEST_F(CurlHttpTest, FailedDownloadLeavesTheOldFileAlone) {
    WebTempDir dir;
    const auto target = dir / "room.sav";
    ASSERT_TRUE(Files::WriteAtomic(target, std::string_view("previous save")));
    std::optional<HttpResponse> got;
    http_.DownloadFile(server_.Url("/missing"), target, nullptr, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
    EXPECT_EQ(got->status, 404);
    // This differs from a plain GET of /missing, where a 404 leaves error empty: a download has no
    // place to deliver the error page, so the status itself becomes the failure.
    EXPECT_FALSE(got->error.empty()) << "a refused download is a failure";
    EXPECT_EQ(Files::ReadAllText(target).value_or(""), "previous save");
    EXPECT_EQ(dir.count(), 1u);

    // Without the reset the next wait would end at once on the result of the first download.
    got.reset();
    // The server answers /big normally, so the error here comes from the folder that does not
    // exist.
    http_.DownloadFile(server_.Url("/big"), dir / "no/such/folder/x", nullptr, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->error.empty());
}

TEST_F(CurlHttpTest, CancelledDownloadStopsCallsNothingAndLeavesNoFile) {
    WebTempDir dir;
    const auto target = dir / "big.sav";
    bool completed = false;
    std::uint64_t received = 0;
    const HttpRequestId id = http_.DownloadFile(
        server_.Url("/slow"), target, [&](std::uint64_t r, std::uint64_t) { received = r; },
        [&](const HttpResponse&) { completed = true; });
    // Cancelling after the first bytes makes sure a transfer and its temporary file are under way,
    // not just a queued request.
    ASSERT_TRUE(PumpUntil([&] { return received > 0; })) << "the transfer started";
    http_.Cancel(id);
    const std::uint64_t atCancel = received;
    // The server notices the hang-up when one of its small sends fails, so this can take a few of
    // its 10 ms rounds.
    ASSERT_TRUE(PumpUntil([&] { return server_.slowClientsGone() == 1; })) << "the connection was dropped";
    // Gives a late callback time to run, so that the checks below would catch it.
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(completed);
    EXPECT_EQ(received, atCancel) << "no progress after Cancel";
    EXPECT_FALSE(Files::Exists(target));
    EXPECT_EQ(dir.count(), 0u) << "the temp file is removed";
}

TEST_F(CurlHttpTest, CancelBeforeTheCompletionRunsSuppressesIt) {
    bool called = false;
    const HttpRequestId id = http_.Get(server_.Url("/hello"), [&](const HttpResponse&) { called = true; });
    // Let the response arrive and its completion be queued, then cancel before draining.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (MainThreadQueue::pendingCount() == 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    http_.Cancel(id);
    // Runs what was queued before Cancel; the client has to hold back the callback at this point,
    // since the response had already arrived.
    MainThreadQueue::Drain();
    EXPECT_FALSE(called);
}

TEST(CurlHttpLifetime, DestroyedClientCallsNothingBack) {
    MainThreadQueue::Clear();
    TestHttpServer server;
    bool called = false;
    {
        CurlHttp http;
        http.Get(server.Url("/slow"), [&](const HttpResponse&) { called = true; });
        http.Get(server.Url("/hello"), [&](const HttpResponse&) { called = true; });
        // The wait does not drain the queue, so when the client is destroyed /slow is still
        // transferring and /hello has normally finished with its completion still queued. Neither
        // may call back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);
}

TEST(CurlHttpTls, CertificatesAreVerifiedByDefault) {
    if (RunCommand("command -v openssl").empty()) GTEST_SKIP() << "openssl is not installed";
    MainThreadQueue::Clear();
    WebTempDir dir;
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The address is listed as a subject alternative name because the URL uses an IP address,
    // which verification compares with the certificate. The key is written without a passphrase so
    // the server can load it unattended.
    RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
               "subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " 2>/dev/null");
    ASSERT_TRUE(Files::Exists(cert));
    // An HTTPS server on a free port: prints the port, serves until the stop file appears (or 30 s).
    const std::string stopFile = (dir / "stop").string();
    std::ofstream(dir / "tls.py") <<
        "import http.server, os, ssl, sys, threading, time\n"
        "class H(http.server.BaseHTTPRequestHandler):\n"
        "    def do_GET(self):\n"
        "        self.send_response(200); self.send_header('Content-Length', '2'); self.end_headers()\n"
        "        self.wfile.write(b'ok')\n"
        "    def log_message(self, *a): pass\n"
        "s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)\n"
        "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain(sys.argv[1], sys.argv[2])\n"
        "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
        "print(s.server_address[1], flush=True)\n"
        "threading.Thread(target=s.serve_forever, daemon=True).start()\n"
        "end = time.time() + 30\n"
        "while not os.path.exists(sys.argv[3]) and time.time() < end: time.sleep(0.05)\n";
    // exec replaces the shell that popen starts, so pclose waits for the Python process directly.
    const std::string cmd = "exec " + std::string(BRICKMOR_PYTHON) + " " + (dir / "tls.py").string() + " " + cert +
                            " " + key + " " + stopFile + " 2>/dev/null";
    FILE* server = ::popen(cmd.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[32] = {};
    // fgets blocks until the script prints its port, which happens after the socket is listening,
    // so no delay is needed before connecting. It returns null if the script ends without
    // printing.
    const bool started = std::fgets(line, sizeof line, server) != nullptr;
    // Creates the stop file first and then waits for the process; in the other order pclose would
    // block until the script's 30 s limit.
    auto stop = [&] {
        std::ofstream(stopFile) << "stop";
        ::pclose(server);
    };
    if (!started) {
        // FAIL returns from the test, so the process has to be collected before it.
        stop();
        FAIL() << "the TLS server did not start";
    }
    std::string port(line);
    while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
    const std::string url = "https://127.0.0.1:" + port + "/";

    auto fetch = [&](CurlHttp& http) {
        std::optional<HttpResponse> got;
        http.Get(url, [&](const HttpResponse& r) { got = r; });
        PumpUntil([&] { return got.has_value(); });
        return got.value_or(HttpResponse{});
    };
    CurlHttp defaults;
    const HttpResponse refused = fetch(defaults);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error.empty()) << "a self-signed certificate must be rejected";

    CurlHttpOptions trusting;
    // A self-signed certificate is its own issuer, so naming it as the CA file completes the
    // chain. The server is unchanged, so the different outcome comes from this option alone.
    trusting.caFile = cert;
    CurlHttp withCa(trusting);
    const HttpResponse accepted = fetch(withCa);
    EXPECT_TRUE(accepted.ok()) << accepted.error;
    EXPECT_EQ(accepted.body, "ok");
    stop();
}
