/*
 * Runs the request layer with its real httplib transport against servers on the local machine. The
 * fixture serves a few pages from its own thread, and Exchange sends a request, then alternates
 * between waiting for the inbox and stepping a frame until the callback fires. Slow and trickling
 * handlers block on a shared flag that TearDown sets, so a test can leave them running. Raw
 * listeners stand in where a proper HTTP server could not misbehave as needed. The checks cover
 * how outcomes map to result kinds, time-outs, cancelling and the sharing of a few workers.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/loopback_server_test_support.h"
#include "engine/net/transport.h"
#include "engine/testing/app_fixture.h"

namespace eng::net {
namespace {

// A real server on 127.0.0.1, started and stopped by each test; nothing else is reached.
class HttpLoopbackTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        server_.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("X-Probe"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Longer than the 0.3 s time-out used against it, but bounded, so the handler ends
            // even if it is not released.
            released_.wait_for(lock, std::chrono::seconds(3), [this] { return release_; });
            res.set_content("too late", "text/plain");
        });
        // a byte at a time, until released: each read is quick, the whole answer never ends
        auto trickle = [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex_);
                // wait_for gives back release_, so false means 50 ms passed without a release: one
                // byte goes out and httplib calls the provider again.
                if (released_.wait_for(lock, std::chrono::milliseconds(50), [this] { return release_; })) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        };
        server_.Get("/trickle", trickle);
        server_.Post("/trickle", trickle);
        // The system picks a free port. Binding before the thread starts means the port is known
        // by the time Url needs it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        {
            // Handlers are released first; otherwise stopping the server and joining its thread
            // would have to wait for a /slow handler to run out its 3 s.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        AppFixture::TearDown();  // drops the client side first
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Sends and steps frames until the reply is handed out, waiting for real sockets in
    // between; gives up after a few seconds.
    std::optional<Response> Exchange(Request request) {
        std::optional<Response> got;
        Send(std::move(request), [&](const Response& r) { got = r; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < end) {
            // Returns early when a reply lands, and the step below hands it out. With no reply a
            // frame still runs about every 50 ms.
            WaitForReply(50);
            StepFrames(1);
        }
        // Empty when 5 s pass without a reply, so callers assert on it before reading fields.
        return got;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    // Guarded by mutex_, as handlers read it on server threads while TearDown sets it on the main
    // thread.
    bool release_ = false;
};

TEST_F(HttpLoopbackTest, GetSucceedsWithItsHeaders) {
    Request req = Get(Url("/ok"));
    req.headers = {{"X-Probe", "42"}};
    auto r = Exchange(req);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, Result::Success);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello 42");
    EXPECT_TRUE(r->error.empty());
}

TEST_F(HttpLoopbackTest, PostsCarryTheirBodyAndContentType) {
    auto form = Exchange(PostForm(Url("/echo"), {{"b", "2"}, {"a", "1 1"}}));
    ASSERT_TRUE(form);
    // "b" stays ahead of "a": the fields keep the order given and are not sorted.
    EXPECT_EQ(form->body, "application/x-www-form-urlencoded|b=2&a=1+1");
    auto json = Exchange(Post(Url("/echo"), R"({"k":"v"})", "application/json;charset=UTF-8"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->body, "application/json;charset=UTF-8|{\"k\":\"v\"}");
}

TEST_F(HttpLoopbackTest, AnErrorStatusIsAProtocolErrorWithItsBody) {
    auto r = Exchange(Get(Url("/missing")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, Result::ProtocolError);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body, "no such page");
    // The transport builds this text from the status code; it is not the server's own status line.
    EXPECT_EQ(r->error, "HTTP/1.1 404 Not Found");
}

TEST_F(HttpLoopbackTest, ASlowServerTimesOutAsAConnectionErrorWithoutStallingFrames) {
    std::optional<Response> got;
    Send(Get(Url("/slow"), 0.3f), [&](const Response& r) { got = r; });
    // frames go on while the server sits on the request; a blocking send would have
    // answered within them
    StepFrames(10);
    EXPECT_FALSE(got);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < end) {
        WaitForReply(50);
        StepFrames(1);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, Result::ConnectionError);
    // The text matters, since a refused connection has the same result kind.
    EXPECT_EQ(got->error, "Request timeout");
}

TEST_F(HttpLoopbackTest, ATimeOutBoundsARequestWhoseAnswerTricklesIn) {
    // Bytes 50 ms apart stay well within a 0.3 s read limit, so the limit on the whole exchange
    // has to end it. Both methods are tried.
    for (const Request& request : {Get(Url("/trickle"), 0.3f), Post(Url("/trickle"), "{}", "application/json", 0.3f)}) {
        auto r = Exchange(request);
        ASSERT_TRUE(r) << request.method << " outlasted its time-out";
        EXPECT_EQ(r->result, Result::ConnectionError);
        EXPECT_EQ(r->error, "Request timeout");
    }
}

// Each byte of the status line and headers comes well within the read limit, so only a
// time-out over the whole exchange can end it: a 5 s request once ran on past 60 s.
TEST_F(HttpLoopbackTest, ATimeOutBoundsARequestWhoseStatusLineAndHeadersTrickleIn) {
    // The transport's own deadline check sits in its body receiver, which does not run until the
    // headers are complete. Here the watchdog has to stop the client, and the elapsed time is
    // looked at before the httplib error, so the result reads as a time-out.
    const loopback::RawServer trickling("HTTP/1.1 200 OK\r\nX-Padding: " + std::string(400, 'a') + "\r\n\r\n",
                                        20000, 40);
    const std::string url = "http://127.0.0.1:" + std::to_string(trickling.Port()) + "/";
    for (const Request& request : {Get(url, 0.3f), Post(url, "{}", "application/json", 0.3f)}) {
        auto r = Exchange(request);
        ASSERT_TRUE(r) << request.method << " outlasted its time-out";
        EXPECT_EQ(r->result, Result::ConnectionError);
        EXPECT_EQ(r->error, "Request timeout");
    }
}

TEST_F(HttpLoopbackTest, ARefusedConnectionIsAConnectionError) {
    auto r = Exchange(Get("http://127.0.0.1:" + std::to_string(loopback::FreePort()) + "/ok", 2.0f));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, Result::ConnectionError);
    // Status 0 means that no answer came at all.
    EXPECT_EQ(r->status, 0);
}

TEST_F(HttpLoopbackTest, CancellingARequestStillConnectingNeitherWaitsForItNorAnswersIt) {
    loopback::FullListener hung;
    constexpr float kTimeout = 1.5f;
    bool called = false;
    const auto id = Send(Get("http://127.0.0.1:" + std::to_string(hung.Port()) + "/x", kTimeout),
                         [&](const Response&) { called = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // its worker is connecting by now
    const auto start = std::chrono::steady_clock::now();
    Cancel(id);
    // the main thread must not sit out the connection attempt
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::duration<float>(kTimeout / 4));
    EXPECT_EQ(InFlight(), 0);
    // Steps on for 2 s, past the 1.5 s connection limit, so the worker's late failure does reach
    // the inbox and has to be dropped there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(kTimeout + 0.5f);
    while (std::chrono::steady_clock::now() < end) {
        WaitForReply(50);
        StepFrames(1);
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpLoopbackTest, AnAnswerThatIsNoHttpIsADataProcessingError) {
    loopback::RawServer garbage("\x01\x02 this is not http\r\n\r\n");
    auto r = Exchange(Get("http://127.0.0.1:" + std::to_string(garbage.Port()) + "/", 2.0f));
    ASSERT_TRUE(r);
    // The connection worked but the reading failed, which sets this apart from a ConnectionError.
    // It must fail within the 2 s limit, as a time-out would take precedence.
    EXPECT_EQ(r->result, Result::DataProcessingError);
}

TEST_F(HttpLoopbackTest, ManyRequestsAtOnceAllArriveThroughAFewConnections) {
    int done = 0;
    for (int i = 0; i < 10; ++i) {
        // Ten requests share at most four workers (kMaxConnections), so the rest queue. A failed
        // one is not counted, and the loop below then runs out its 5 s.
        Send(Get(Url("/ok")), [&](const Response& r) { done += r.result == Result::Success ? 1 : 0; });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (done < 10 && std::chrono::steady_clock::now() < end) {
        WaitForReply(50);
        StepFrames(1);
    }
    EXPECT_EQ(done, 10);
}

TEST_F(HttpLoopbackTest, ARequestSentBesideASlowOneDoesNotWaitBehindIt) {
    ASSERT_TRUE(Exchange(Get(Url("/ok"))));  // leaves a worker idle
    std::optional<Response> slow;
    Send(Get(Url("/slow")), [&](const Response& r) { slow = r; });
    // With one idle worker, /slow starts no new thread. This request then finds either two jobs
    // for one idle worker or one job for none; both times jobs outnumber idle workers, so a second
    // worker starts.
    auto fast = Exchange(Get(Url("/ok")));
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->result, Result::Success);
    EXPECT_FALSE(slow) << "the second request waited for the slow one's worker";
}

TEST_F(HttpLoopbackTest, AMalformedAddressFailsWithoutReachingAnything) {
    // The scheme is rejected before a client is made, yet the failure still comes back through the
    // worker and the inbox like any other reply.
    auto r = Exchange(Get("ftp://127.0.0.1/x"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, Result::ConnectionError);
}

}  // namespace
}  // namespace eng::net
