/*
 * Tests the request layer against a fake transport whose replies are timed in frames, so no
 * sockets or real waiting are involved. A test sets up a route or a scripted reply, sends a
 * request and steps the loop; each step runs the pump that ticks the fake and calls back. The
 * cases cover result kinds, delivery timing, cancelling, form encoding, throwing handlers and a
 * loop reset. The last test reads the backend address from the environment and needs no loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/net/fake_transport.h"
#include "engine/net/http.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/testing/app_fixture.h"

namespace eng::net {
namespace {

class HttpFakeTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Installed after the base SetUp. The pointer is borrowed: the transport belongs to the
        // request layer and goes at teardown.
        fake_ = &FakeTransport::Install();
    }
    FakeTransport* fake_ = nullptr;
};

TEST_F(HttpFakeTest, EachResultKindReachesTheCallbackWithItsStatusBodyAndError) {
    struct Case {
        FakeTransport::Reply reply;
        Result result;
        int status;
        std::string body;
        std::string error;  // an error status reads as the real transport writes it
    };
    const std::vector<Case> cases = {
        {FakeTransport::Ok("{\"data\":1}"), Result::Success, 200, "{\"data\":1}", ""},
        {FakeTransport::Status(500, "oops"), Result::ProtocolError, 500, "oops", "HTTP/1.1 500 Internal Server Error"},
        {FakeTransport::Status(404), Result::ProtocolError, 404, "", "HTTP/1.1 404 Not Found"},
        {FakeTransport::Fail(Result::ConnectionError, "refused"), Result::ConnectionError, 0, "", "refused"},
        {FakeTransport::Fail(Result::DataProcessingError, "bad"), Result::DataProcessingError, 0, "", "bad"},
    };
    for (const auto& c : cases) {
        // A scripted reply is used up by one request, so each turn of the loop gets its own case
        // on the same path.
        fake_->Script("GET", "/x", c.reply);
        Response got;
        bool called = false;
        Send(Get("http://backend.test/x"), [&](const Response& r) {
            got = r;
            called = true;
        });
        StepFrames(1);
        // Stops here if no reply came; a default Response is itself a ConnectionError with status
        // 0 and could pass for a failure case.
        ASSERT_TRUE(called) << ToString(c.result);
        EXPECT_EQ(got.result, c.result);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.error, c.error);
    }
}

TEST_F(HttpFakeTest, ReplyIsNeverDeliveredInsideTheCallAndWaitsItsLatency) {
    fake_->Route("GET", "/slow", FakeTransport::Ok("late"));
    fake_->SetLatency(3);
    int calls = 0;
    Send(Get("http://backend.test/slow"), [&](const Response&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // With a latency of 3, frames 1 and 2 bring nothing and frame 3 brings the reply. The three
    // frames after that show it is not handed out twice.
    StepFrames(2);
    EXPECT_EQ(calls, 0);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(InFlight(), 0);
}

TEST_F(HttpFakeTest, ARequestSentFromAReplyIsAnsweredOnALaterFrame) {
    fake_->Route("GET", "/a", FakeTransport::Ok("a"));
    std::vector<std::string> order;
    Send(Get("http://backend.test/a"), [&](const Response&) {
        order.push_back("first");
        // This handler runs after the transport's Tick for the frame, so the second reply has to
        // wait for the next step.
        Send(Get("http://backend.test/a"), [&](const Response&) { order.push_back("second"); });
    });
    StepFrames(1);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HttpFakeTest, RequestsGoWithTheirOwnerOrWhenCancelled) {
    fake_->Route("GET", "/a", FakeTransport::Ok("a"));
    auto* owner = GameObject::Create("Owner");
    int ownerCalls = 0;
    int cancelledCalls = 0;
    int keptCalls = 0;
    Send(Get("http://backend.test/a"), [&](const Response&) { ++ownerCalls; }, CancellationToken::OnDestroy(*owner));
    const auto id = Send(Get("http://backend.test/a"), [&](const Response&) { ++cancelledCalls; });
    Send(Get("http://backend.test/a"), [&](const Response&) { ++keptCalls; });
    // The two ways out differ: the destroyed owner's request stays pending until its reply arrives
    // and is dropped, while Cancel removes its entry at once. Neither may leave anything in
    // flight.
    Destroy(owner);
    Cancel(id);
    StepFrames(2);
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(InFlight(), 0);
}

TEST_F(HttpFakeTest, FormPostSendsFieldsInOrderEncoded) {
    fake_->Route("POST", "/common/share/hit", FakeTransport::Ok("{}"));
    // An empty callback is allowed. The fake records the request as it is sent, so no frame is
    // stepped.
    Send(PostForm("http://backend.test/common/share/hit",
                  {{"open_id", "b a"}, {"app_name", "x&y=z"}, {"expire_time", "2592000"}, {"名", "值"}}),
         nullptr);
    ASSERT_EQ(fake_->Requests().size(), 1u);
    const auto& r = fake_->Requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // A space becomes "+", "&" becomes %26 and "=" becomes %3D; the Chinese characters are encoded
    // byte by byte from UTF-8, three bytes each.
    EXPECT_EQ(r.body, "open_id=b+a&app_name=x%26y%3Dz&expire_time=2592000&%E5%90%8D=%E5%80%BC");
}

TEST_F(HttpFakeTest, AnUnroutedRequestFailsAsAnUnreachableHost) {
    Response got;
    Send(Get("http://nowhere.test/x"), [&](const Response& r) { got = r; });
    StepFrames(1);
    EXPECT_EQ(got.result, Result::ConnectionError);
    // got starts out as a ConnectionError, so the non-empty error is what shows that the callback
    // ran.
    EXPECT_FALSE(got.error.empty());
}

TEST_F(HttpFakeTest, AThrowingHandlerIsLoggedAndTheNextReplyStillArrives) {
    fake_->Route("GET", "/a", FakeTransport::Ok("a"));
    bool second = false;
    Send(Get("http://backend.test/a"), [](const Response&) { throw std::runtime_error("boom"); });
    Send(Get("http://backend.test/a"), [&](const Response&) { second = true; });
    // Both replies are due in this one frame. The guard around each callback catches the throw, so
    // the delivery loop goes on to the second.
    StepFrames(1);
    EXPECT_TRUE(second);
    EXPECT_TRUE(Log().Contains("boom"));
}

TEST_F(HttpFakeTest, RepliesStillArriveAfterTheLoopIsReset) {
    fake_->Route("GET", "/a", FakeTransport::Ok("a"));
    StepFrames(5);
    int calls = 0;
    Send(Get("http://backend.test/a"), [&](const Response&) { ++calls; });
    loop::Reset();  // frame numbers start again below the first request's
    // Sending again also hooks the pump back into the loop. The first request carries a frame
    // number from before the reset, and its older generation lets it through without waiting for
    // that number to come round.
    Send(Get("http://backend.test/a"), [&](const Response&) { ++calls; });
    StepFrames(1);
    EXPECT_EQ(calls, 2);
}

TEST(HttpBackendUrl, ComesFromTheEnvironmentWithoutATrailingSlash) {
    ::setenv("GAME_BACKEND_URL", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(BackendBaseUrl(), "http://127.0.0.1:8080");
    ::unsetenv("GAME_BACKEND_URL");
    EXPECT_EQ(BackendBaseUrl(), "");
}

}  // namespace
}  // namespace eng::net
