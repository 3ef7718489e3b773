// The client against servers on loopback that behave badly in every way that matters.

#include "support/tls_server.h"
#include "support/trusted_authority.h"
#include "system/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

TEST(HttpsUrl, IsSplitOrRefused) {
    const struct {
        std::string url, parts;
    } cases[] = {
        {"https://host", "host 443 /"},
        {"https://host/", "host 443 /"},
        {"https://host:443/a?b=c#d", "host 443 /a?b=c#d"},
        {"https://host?x=1", "host?x=1 443 /"},
        {"https://host?x=/1", "host?x= 443 /1"},
        {"https://h:1//a:2", "h 1 //a:2"},
        {"https://h:065535/", "h 65535 /"},
    };
    std::string host, path;
    for (const auto& row : cases) {
        int port = 443;
        ASSERT_TRUE(parseHttpsUrl(row.url, host, port, path)) << row.url;
        EXPECT_EQ(host + " " + std::to_string(port) + " " + path, row.parts) << row.url;
    }
    for (const char* refused : {"https://", "https:///a", "https://host:/a", "https://host:0", "https://host:65536",
                                "https://host:99999999999999999999", "https://host:44x", "https://host: 44",
                                "https://host:-1", "https://:8443", "https://user:word@host/", "https://[::1]/",
                                "HTTPS://host/", "http://host/", " https://host/", ""}) {
        int port = 443;
        EXPECT_FALSE(parseHttpsUrl(refused, host, port, path)) << refused;
    }
}

class Http : public testing::Test {
  protected:
    static HttpsServer at(const TlsServer& server, int readTimeoutSeconds = 10) {
        return {"127.0.0.1", server.port(), readTimeoutSeconds};
    }

    TrustedAuthority trust_;
};

TEST_F(Http, OnlyACertificateForThisHostFromATrustedAuthorityIsAnswered) {
    const CertificateAuthority stranger;
    const CertificateAuthority& trusted = TrustedAuthority::authority();
    const struct {
        const char *name, *host;
        ServerIdentity identity;
        bool answered;
    } cases[] = {
        {"address", "127.0.0.1", TrustedAuthority::loopback(), true},
        {"name", "localhost", TrustedAuthority::loopback(), true},
        {"other name", "localhost", trusted.issue({{"other.example"}, {}, "other.example"}), false},
        {"other address", "127.0.0.1", trusted.issue({{"localhost"}, {"127.0.0.2"}, ""}), false},
        {"address as a name", "127.0.0.1", trusted.issue({{"127.0.0.1"}, {}, ""}), false},
        {"common name alone", "localhost", trusted.issue({{}, {}, "localhost"}), false},
        {"common name beside another name", "localhost", trusted.issue({{"other.example"}, {}, "localhost"}), false},
        {"expired", "127.0.0.1", trusted.issue({{}, {"127.0.0.1"}, "", -30, -1}), false},
        {"not yet valid", "127.0.0.1", trusted.issue({{}, {"127.0.0.1"}, "", 1, 30}), false},
        {"self-signed", "127.0.0.1", trusted.issue({{}, {"127.0.0.1"}, "", -1, 30, true}), false},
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

// What else a server can do to an answer is shown where it matters: at the sign-in, the manifest and the package.
TEST_F(Http, SilenceInTheMiddleIsNoAnswer) {
    const TlsServer server(TrustedAuthority::loopback(), [&](TlsConnection& connection) {
        connection.readRequest();
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nbody");
        connection.stall();
    });
    const auto goOn = [](auto...) { return true; };
    EXPECT_FALSE(httpsGet(at(server, 1), "/a").answered);
    EXPECT_FALSE(httpsPostForm(at(server, 1), "/a", {}).answered);
    EXPECT_FALSE(httpsDownload(at(server, 1), "/a", goOn, goOn).answered);
    EXPECT_FALSE(httpsGet({"127.0.0.1", 1, 1}, "/").answered) << "nobody listens there";
}

TEST_F(Http, BodyOverTheLimitIsRefusedWhileItArrives) {
    for (const bool announced : {true, false}) {
        std::atomic<bool> gone{false};
        const TlsServer server(TrustedAuthority::loopback(), [&](TlsConnection& connection) {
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
    const TlsServer exact(TrustedAuthority::loopback(), answerWith(httpAnswer(200, std::string(1000, 'x'))));
    EXPECT_EQ(httpsGet(at(exact), "/", {}, 1000).body.size(), 1000u);
}

TEST_F(Http, DownloadIsGivenUpWhenEitherCallbackSaysSo) {
    const TlsServer server(TrustedAuthority::loopback(), [](TlsConnection& connection) {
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
    const TlsServer server(TrustedAuthority::loopback(), answerWith(httpAnswer(200, "{}")));
    httpsPostForm(at(server), "/token", {{"z", "1"}, {"code", "4/a+b c&d=\xC3\xBC"}, {"a", ""}});
    httpsGet(at(server), "/v1/me?x=1&y=a%20b");
    const auto goOn = [](auto...) { return true; };
    httpsDownload(at(server), "/p.zip", goOn, goOn);
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto holds = [](const std::string& text, const std::string& part) { return text.find(part) != text.npos; };
    EXPECT_TRUE(requests[0].ends_with("\r\n\r\na=&code=4%2Fa%2Bb%20c%26d%3D%C3%BC&z=1")) << requests[0];
    EXPECT_TRUE(requests[1].starts_with("GET /v1/me?x=1&y=a%20b HTTP/1.1\r\n")) << requests[1];
    for (const std::string& request : requests) {
        EXPECT_TRUE(holds(request, "User-Agent: cpp-httplib/")) << request;
        EXPECT_TRUE(holds(request, "Connection: close\r\n"));
        EXPECT_FALSE(holds(request, "Accept-Encoding: gzip") || holds(request, "Accept-Encoding: br")) << request;
    }
}

} // namespace
