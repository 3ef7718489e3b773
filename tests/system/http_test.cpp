// The client against servers on loopback that behave badly in every way that matters.

#include "sandbox/certificate_authority.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "support/tls_server.h"
#include "system/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

TEST(HttpsUrl, IsSplitOrRefused) {
    const struct {
        std::string url, host;
        int port; // 0: refused
        std::string path;
    } cases[] = {
        {"https://host", "host", 443, "/"},
        {"https://host/", "host", 443, "/"},
        {"https://host:443/a?b=c#d", "host", 443, "/a?b=c#d"},
        {"https://host?x=1", "host?x=1", 443, "/"},
        {"https://host?x=/1", "host?x=", 443, "/1"},
        {"https://h:1//a:2", "h", 1, "//a:2"},
        {"https://h:065535/", "h", 65535, "/"},
        {"https://", "", 0, ""},
        {"https:///a", "", 0, ""},
        {"https://host:/a", "", 0, ""},
        {"https://host:0", "", 0, ""},
        {"https://host:65536", "", 0, ""},
        {"https://host:99999999999999999999", "", 0, ""},
        {"https://host:44x", "", 0, ""},
        {"https://host: 44", "", 0, ""},
        {"https://host:-1", "", 0, ""},
        {"https://:8443", "", 0, ""},
        {"https://user:word@host/", "", 0, ""},
        {"https://[::1]/", "", 0, ""},
        {"HTTPS://host/", "", 0, ""},
        {"http://host/", "", 0, ""},
        {" https://host/", "", 0, ""},
        {"", "", 0, ""},
    };
    for (const auto& row : cases) {
        std::string host;
        std::string path;
        int port = 443;
        ASSERT_EQ(parseHttpsUrl(row.url, host, port, path), row.port != 0) << row.url;
        if (row.port == 0) continue;
        EXPECT_EQ(host, row.host) << row.url;
        EXPECT_EQ(port, row.port) << row.url;
        EXPECT_EQ(path, row.path) << row.url;
    }
}

class Http : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(authority().writeRoot((folder_ / "root.pem").string())); }

    // One authority and one good certificate for all: keys take their time.
    static const CertificateAuthority& authority() {
        static const CertificateAuthority one;
        return one;
    }
    static const ServerIdentity& loopback() {
        static const ServerIdentity one = authority().issue({{"localhost"}, {"127.0.0.1"}, "a server"});
        return one;
    }
    static HttpsServer at(const TlsServer& server, int readTimeoutSeconds = 10) {
        return {"127.0.0.1", server.port(), readTimeoutSeconds};
    }

    TemporaryFolder folder_;
    ScopedEnvironment trust_{"SSL_CERT_FILE", (folder_ / "root.pem").string()};
};

TEST_F(Http, OnlyACertificateForThisHostFromATrustedAuthorityIsAnswered) {
    const CertificateAuthority stranger;
    const struct {
        const char *name, *host;
        ServerIdentity identity;
        bool answered;
    } cases[] = {
        {"address", "127.0.0.1", loopback(), true},
        {"name", "localhost", loopback(), true},
        {"other name", "localhost", authority().issue({{"other.example"}, {}, "other.example"}), false},
        {"other address", "127.0.0.1", authority().issue({{"localhost"}, {"127.0.0.2"}, ""}), false},
        {"address as a name", "127.0.0.1", authority().issue({{"127.0.0.1"}, {}, ""}), false},
        {"common name alone", "localhost", authority().issue({{}, {}, "localhost"}), false},
        {"common name beside another name", "localhost", authority().issue({{"other.example"}, {}, "localhost"}),
         false},
        {"expired", "127.0.0.1", authority().issue({{}, {"127.0.0.1"}, "", -30, -1}), false},
        {"not yet valid", "127.0.0.1", authority().issue({{}, {"127.0.0.1"}, "", 1, 30}), false},
        {"self-signed", "127.0.0.1", authority().issue({{}, {"127.0.0.1"}, "", -1, 30, true}), false},
        {"unknown authority", "127.0.0.1", stranger.issue({{}, {"127.0.0.1"}, ""}), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const TlsServer server(row.identity, answerWith(httpAnswer(200, "ok")));
        bool received = false;
        const HttpsServer target{row.host, server.port(), 10};
        EXPECT_EQ(httpsGet(target, "/").answered, row.answered);
        EXPECT_EQ(httpsPostForm(target, "/", {{"secret", "s"}}).answered, row.answered);
        const auto take = [&](const char*, std::size_t) { return received = true; };
        EXPECT_EQ(httpsDownload(target, "/", take, [](std::int64_t, std::int64_t) { return true; }).answered,
                  row.answered);
        EXPECT_EQ(received, row.answered);
        EXPECT_GE(server.connectionCount(), 1);
        for (const std::string& request : server.requests()) {
            EXPECT_EQ(request.empty(), !row.answered) << "a request went to a server that nobody vouches for";
        }
    }
}

TEST_F(Http, AnswerIsWholeOrNone) {
    const std::string head = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char* name;
        TlsServer::Script script;
        int status; // 0: no answer
        std::string body;
    } cases[] = {
        {"length", answerWith(httpAnswer(200, "body")), 200, "body"},
        {"empty", answerWith(httpAnswer(200, "")), 200, ""},
        {"chunks", answerWith(chunked + "2\r\nbo\r\n2\r\ndy\r\n0\r\n\r\n"), 200, "body"},
        {"until the proper end", answerWith(head + "\r\nbody"), 200, "body"},
        {"not found", answerWith(httpAnswer(404, "no")), 404, "no"},
        {"partial", answerWith(httpAnswer(206, "bo")), 206, "bo"},
        {"no content", answerWith("HTTP/1.1 204 No Content\r\n\r\n"), 204, ""},
        {"redirect", answerWith("HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 2\r\n\r\ngo"), 302, "go"},
        {"length cut", answerWith(head + "Content-Length: 5\r\n\r\nbody"), 0, ""},
        {"chunk cut", answerWith(chunked + "5\r\nbody"), 0, ""},
        {"last chunk missing", answerWith(chunked + "4\r\nbody\r\n"), 0, ""},
        {"head cut", answerWith(head + "Content-Le"), 0, ""},
        {"nothing", answerWith(""), 0, ""},
        {"not HTTP", answerWith("SSH-2.0-server\r\n\r\n"), 0, ""},
        {"reset",
         [&](TlsConnection& c) {
             c.readRequest();
             c.write(head + "Content-Length: 9\r\n\r\nbody");
             c.reset();
         },
         0, ""},
        {"cut without a word",
         [&](TlsConnection& c) {
             c.readRequest();
             c.write(head + "Content-Length: 9\r\n\r\nbody");
             c.closeAbruptly();
         },
         0, ""},
        {"silence in the middle",
         [&](TlsConnection& c) {
             c.readRequest();
             c.write(head + "Content-Length: 9\r\n\r\nbody");
             c.stall();
         },
         0, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const TlsServer server(loopback(), row.script);
        const HttpsServer target = at(server, 1);
        const HttpsAnswer got = httpsGet(target, "/a");
        EXPECT_EQ(got.answered, row.status != 0);
        EXPECT_EQ(got.status, row.status);
        EXPECT_EQ(got.body, row.body);
        EXPECT_EQ(server.connectionCount(), 1) << "a redirect was followed";

        const HttpsAnswer posted = httpsPostForm(target, "/a", {});
        EXPECT_EQ(posted.status, row.status);
        EXPECT_EQ(posted.body, row.body);

        std::string body;
        std::int64_t received = 0;
        const HttpsAnswer streamed = httpsDownload(
            target, "/a", [&](const char* data, std::size_t size) { return body.append(data, size), true; },
            [&](std::int64_t soFar, std::int64_t) { return received = soFar, true; });
        EXPECT_EQ(streamed.status, row.status);
        EXPECT_TRUE(streamed.body.empty());
        if (row.status != 0) {
            EXPECT_EQ(body, row.body);
        }
        EXPECT_TRUE(received == 0 || received == static_cast<std::int64_t>(body.size()));
    }
    EXPECT_FALSE(httpsGet({"127.0.0.1", 1, 1}, "/").answered) << "nobody listens there";
}

TEST_F(Http, BodyOverTheLimitIsRefusedWhileItArrives) {
    for (const bool announced : {true, false}) {
        std::atomic<bool> gone{false};
        const TlsServer server(loopback(), [&](TlsConnection& connection) {
            connection.readRequest();
            connection.write(std::string("HTTP/1.1 503 Busy\r\n") +
                             (announced ? "Content-Length: 9999999999\r\n" : "") + "\r\n");
            while (connection.write(std::string(50, 'x')) && connection.pause(2)) {
            }
            gone = true;
        });
        const HttpsAnswer answer = httpsGet(at(server), "/", {}, 1000);
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(answer.status, 503);
        EXPECT_GT(answer.body.size(), 1000u);
        EXPECT_LT(answer.body.size(), 100000u);
    }
    const TlsServer exact(loopback(), answerWith(httpAnswer(200, std::string(1000, 'x'))));
    EXPECT_EQ(httpsGet(at(exact), "/", {}, 1000).body.size(), 1000u);
}

TEST_F(Http, DownloadIsGivenUpWhenEitherCallbackSaysSo) {
    const TlsServer server(loopback(), [](TlsConnection& connection) {
        connection.readRequest();
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        for (int i = 0; i < 1000 && connection.write(std::string(100, 'x')); ++i) {
            if (!connection.pause(20)) return;
        }
    });
    for (const bool byReceiver : {true, false}) {
        std::int64_t total = 0;
        const auto start = std::chrono::steady_clock::now();
        const HttpsAnswer answer = httpsDownload(
            at(server), "/", [&](const char*, std::size_t) { return !byReceiver; },
            [&](std::int64_t, std::int64_t announced) { return total = announced, false; });
        EXPECT_FALSE(answer.answered);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "of 20 that the body takes";
        EXPECT_EQ(total, byReceiver ? 0 : 100000);
    }
}

TEST_F(Http, RequestSaysWhatItShouldAndNoMore) {
    const TlsServer server(loopback(), answerWith(httpAnswer(200, "{}")));
    httpsPostForm(at(server), "/token", {{"z", "1"}, {"code", "4/a+b c&d=\xC3\xBC"}, {"a", ""}});
    httpsGet(at(server), "/v1/me?x=1&y=a%20b", {{"Authorization", "Bearer t0ken"}});
    const auto goOn = [](auto...) { return true; };
    httpsDownload(at(server), "/p.zip", goOn, goOn);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto holds = [](const std::string& text, const std::string& part) { return text.find(part) != text.npos; };
    EXPECT_TRUE(requests[0].starts_with("POST /token HTTP/1.1\r\n"));
    EXPECT_TRUE(holds(requests[0], "Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(requests[0].ends_with("\r\n\r\na=&code=4%2Fa%2Bb%20c%26d%3D%C3%BC&z=1")) << requests[0];
    EXPECT_TRUE(requests[1].starts_with("GET /v1/me?x=1&y=a%20b HTTP/1.1\r\n")) << requests[1];
    EXPECT_TRUE(holds(requests[1], "Authorization: Bearer t0ken\r\n"));
    for (const std::string& request : requests) {
        EXPECT_TRUE(holds(request, "User-Agent: cpp-httplib/")) << request;
        EXPECT_TRUE(holds(request, "Connection: close\r\n"));
        EXPECT_FALSE(holds(request, "Accept-Encoding: gzip") || holds(request, "Accept-Encoding: br")) << request;
    }
}

} // namespace
