/*
 * Runs a real TLS server on the loopback address and checks that the client refuses it because its
 * certificate is self-signed. cpp-httplib listens on a second thread while the test thread sends
 * the request and steps frames until the reply is handed out or five seconds pass. The server is
 * stopped and joined before the outcome is judged.
 */
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/transport.h"
#include "engine/testing/app_fixture.h"

namespace eng::net {
namespace {

// A key and a certificate for 127.0.0.1 that it signs itself, made for one test:
// nothing in the system's certificate store vouches for it.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate needs. The signature
        // covers the fields set above, so signing comes last.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

class HttpsLoopbackTest : public testing::AppFixture {};

TEST_F(HttpsLoopbackTest, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    SelfSigned credentials;
    httplib::SSLServer server(credentials.cert, credentials.key);
    ASSERT_TRUE(server.is_valid());
    bool reached = false;
    server.Get("/common/config/info", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the chosen port known in time for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    std::optional<Response> got;
    Send(Get("https://127.0.0.1:" + std::to_string(port) + "/common/config/info", 3.0f),
         [&](const Response& r) { got = r; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < end) {
        WaitForReply(50);
        StepFrames(1);
    }
    // Stop and join come before the assertions: a failing ASSERT_TRUE returns from the test, and
    // destroying a thread that is still joinable ends the process. The join also orders the
    // handler's write to `reached` before the read below.
    server.stop();
    thread.join();

    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, Result::ConnectionError);
    EXPECT_EQ(got->error, "Unable to verify the server certificate");
    EXPECT_FALSE(reached);
}

}  // namespace
}  // namespace eng::net
