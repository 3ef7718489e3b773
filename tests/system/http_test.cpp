// The client against servers on loopback that behave badly in every way that matters.

#include "system/http.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/tls_server.h"
#include "support/trusted_authority.h"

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
        const TlsServer server(row.identity, [](TlsConnection& connection) {
            connection.readRequest();
            connection.write(httpAnswer(200, "ok"));
        });
        bool received = false;
        const HttpsServer target{row.host, server.port(), 10};
        EXPECT_EQ(httpsGet(target, "/").answered, row.answered);
        EXPECT_EQ(httpsPostForm(target, "/", {{"secret", "s"}}).answered, row.answered);
        const auto take = [&](const char*, std::size_t) { return received = true; };
        EXPECT_EQ(httpsDownload(target, "/", take, [](std::int64_t, std::int64_t) { return true; }).answered,
                  row.answered);
        EXPECT_EQ(received, row.answered);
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

TEST_F(Http, AStatusLineOfAnyLengthDoesNoHarm) {
    std::atomic<std::size_t> length = 3000;
    const TlsServer server(TrustedAuthority::loopback(), [&](TlsConnection& connection) {
        connection.readRequest();
        connection.write("HTTP/1.1 200 " + std::string(length, 'x') + "\r\nContent-Length: 0\r\n\r\n");
    });
    EXPECT_TRUE(httpsGet(at(server), "/").answered);
    length = 32000;
    std::thread([&] { EXPECT_FALSE(httpsGet(at(server), "/").answered); }).join(); // with a worker's stack
}

TEST_F(Http, DownloadIsGivenUpWhenEitherCallbackSaysSo) {
    const TlsServer server(TrustedAuthority::loopback(), [](TlsConnection& connection) { // takes 20 seconds
        connection.readRequest();
        connection.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        while (connection.write(std::string(100, 'x')) && connection.pause(20)) {
        }
    });
    for (const bool byReceiver : {true, false}) {
        const auto start = std::chrono::steady_clock::now();
        const auto receive = [&](const char*, std::size_t) { return !byReceiver; };
        const auto progress = [&](std::int64_t, std::int64_t) { return byReceiver; };
        EXPECT_FALSE(httpsDownload(at(server), "/", receive, progress).answered);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    for (const std::string& request : server.requests())
        EXPECT_NE(request.find("User-Agent: cpp-httplib/"), std::string::npos) << request;
}

} // namespace
