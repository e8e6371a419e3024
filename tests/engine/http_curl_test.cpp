// The real HTTP transport against a loopback server: GET and POST, time-outs, capped bodies,
// redirects kept within their scheme, completions on the main thread, clean shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/http.h"
#include "engine/http_curl.h"
#include "support/Loopback_Server.h"
#include "support/Test_Env.h"

namespace {

using test::Loopback_Server;

// Requests run on the real transport, while their completions are delivered on the test's own
// thread as it steps frames.
class Http_Curl_Test : public test::Engine_Test {
protected:
    // The engine owns the transport, and a second call within a test replaces the first along with
    // its options.
    void Use(const eng::CurlHttpTransport::Options& o = eng::CurlHttpTransport::Options()) {
        eng::rt().http().setTransport(std::make_unique<eng::CurlHttpTransport>(o));
    }
    // Sends and steps frames (real time passes for the network) until the completion has run.
    eng::HttpResponse Send(eng::HttpRequest req) {
        bool done = false;
        eng::HttpResponse got;
        // Remembered here so that the completion can check it runs on the thread that called send.
        const std::thread::id main = std::this_thread::get_id();
        eng::rt().http().send(req, [&](const eng::HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            got = r;
            done = true;
        });
        EXPECT_FALSE(done);  // never inside send
        // The sleeps add up to at most 2000 x 5 ms = 10 s, so a completion that never comes fails
        // the test instead of hanging it.
        for (int i = 0; i < 2000 && !done; ++i) {
            step();
            // Counts over all Send calls of a test and is never reset between them.
            ++frames_;
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(done);
        return got;
    }
    // The tag has no effect on the server's answer; it is set so that a test can see it come back
    // in the response.
    eng::HttpRequest Get(const std::string& url) {
        eng::HttpRequest r;
        r.url = url;
        r.tag = "t";
        return r;
    }
    int frames_ = 0;
};

Loopback_Server::Reply Text(int status, const std::string& body) {
    Loopback_Server::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

TEST_F(Http_Curl_Test, GetAndPostThroughTheRealClient) {
    Loopback_Server server([](const Loopback_Server::Request& q) {
        if (q.method == "POST") return Text(200, "got " + q.body);
        // The target must arrive exactly as written, with +, / and = in the query unescaped. Any
        // rewriting would give 404 and fail the status check.
        return Text(q.target == "/hello?x=1&y=a+b/c=" ? 200 : 404, "hi");
    });
    Use();
    eng::HttpResponse r = Send(Get(server.Base() + "/hello?x=1&y=a+b/c="));
    EXPECT_TRUE(r.exists);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "hi");
    EXPECT_EQ(r.tag, "t");

    eng::HttpRequest post = Get(server.Base() + "/QuorvanGameData/GameReward.aspx");
    post.method = eng::HttpRequest::Method::Post;
    post.body = "idx=ABCDEF123456&gameid=7";
    r = Send(post);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "got idx=ABCDEF123456&gameid=7");
    // Stops the test before index 1 is read if a request is missing.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].method, "POST");
    EXPECT_EQ(server.Requests()[1].target, "/QuorvanGameData/GameReward.aspx");

    // A server error is an answer, with its status.
    Loopback_Server failing([](const Loopback_Server::Request&) { return Text(500, "oops"); });
    r = Send(Get(failing.Base() + "/x"));
    EXPECT_TRUE(r.exists);
    // exists says that an answer came, succeeded that its status was good. A 500 sets the first
    // and not the second.
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.status, 500);
}

TEST_F(Http_Curl_Test, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    Loopback_Server silent([](const Loopback_Server::Request&) {
        Loopback_Server::Reply r;
        r.never = true;
        return r;
    });
    eng::CurlHttpTransport::Options o;
    // The smaller limit wins: a request asking for 10 s gives up after 0.3 s.
    o.maxTimeoutSeconds = 0.3f;
    Use(o);
    eng::HttpRequest req = Get(silent.Base() + "/gorvanta/?q=x");
    req.timeoutSeconds = 10;  // capped by the transport
    eng::HttpResponse r = Send(req);
    EXPECT_FALSE(r.exists);
    EXPECT_FALSE(r.error.empty());
    // More than one frame ran during the wait, so neither send nor step blocked until the
    // time-out.
    EXPECT_GT(frames_, 1);

    // The request's own, shorter time-out holds too.
    Use();
    req.timeoutSeconds = 0.2f;
    r = Send(req);
    EXPECT_FALSE(r.exists);
}

TEST_F(Http_Curl_Test, BodiesAreCapped) {
    Loopback_Server big([](const Loopback_Server::Request&) { return Text(200, std::string(5000, 'b')); });
    eng::CurlHttpTransport::Options o;
    // A body of 5000 bytes against a cap of 1000 turns the whole response into a failure. The
    // caller gets no truncated body, even though the server answered 200.
    o.maxBodyBytes = 1000;
    Use(o);
    eng::HttpResponse r = Send(Get(big.Base() + "/big"));
    EXPECT_FALSE(r.exists);
    EXPECT_EQ(r.error, "body too large");
    EXPECT_TRUE(r.body.empty());
}

TEST_F(Http_Curl_Test, RedirectsStayWithinTheirScheme) {
    std::string base;
    // base is captured by reference because the address is known only once the server exists. It
    // is filled in before the first request, and the handler reads it at each call.
    Loopback_Server server([&base](const Loopback_Server::Request& q) {
        Loopback_Server::Reply r = Text(302, "");
        if (q.target == "/same") r.headers.push_back("Location: " + base + "/final");
        if (q.target == "/file") r.headers.push_back("Location: file:///etc/passwd");
        if (q.target == "/ftp") r.headers.push_back("Location: ftp://127.0.0.1/x");
        if (q.target == "/final") r = Text(200, "final");
        // Points back to itself, so the request can end only by a limit on redirects or by the
        // time-out.
        if (q.target == "/loop") r.headers.push_back("Location: " + base + "/loop");
        return r;
    });
    base = server.Base();
    Use();
    eng::HttpResponse r = Send(Get(base + "/same"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "final");
    for (const char* path : {"/file", "/ftp", "/loop"}) {
        r = Send(Get(base + path));
        // A redirect that is not followed through is a failure: the 302 itself is not handed back
        // as an answer.
        EXPECT_FALSE(r.exists) << path;
        EXPECT_EQ(std::string(r.body.begin(), r.body.end()).find("root:"), std::string::npos) << path;
    }
}

TEST_F(Http_Curl_Test, OnlyHttpUrlsAreSentAndRefusedConnectionsFail) {
    Use();
    // The scheme is judged before any connection, and text without a scheme gets the same error.
    // Send also checks that even these refusals arrive in a later step and not inside send.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "no scheme at all"}) {
        eng::HttpResponse r = Send(Get(url));
        EXPECT_FALSE(r.exists) << url;
        EXPECT_EQ(r.error, "unsupported scheme") << url;
    }
    int port = 0;
    {
        Loopback_Server gone([](const Loopback_Server::Request&) { return Text(200, ""); });
        // The port is kept while the server lives. Leaving the block destroys the server, so the
        // next request meets a port where it no longer listens.
        port = gone.Port();
    }
    eng::HttpResponse r = Send(Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_FALSE(r.exists);
}

TEST_F(Http_Curl_Test, ManyAtOnceAndACleanShutdownWithRequestsInFlight) {
    Loopback_Server server([](const Loopback_Server::Request& q) { return Text(200, q.target); });
    Loopback_Server silent([](const Loopback_Server::Request&) {
        Loopback_Server::Reply r;
        r.never = true;
        return r;
    });
    Use();
    int done = 0;
    for (int i = 0; i < 20; ++i) {
        // i is captured by value so each completion compares its body with its own number; done is
        // shared by reference. All 20 are sent before the first step, and their completions may
        // come in any order.
        eng::rt().http().send(Get(server.Base() + "/n" + std::to_string(i)), [&done, i](const eng::HttpResponse& r) {
            EXPECT_EQ(std::string(r.body.begin(), r.body.end()), "/n" + std::to_string(i));
            ++done;
        });
    }
    for (int i = 0; i < 2000 && done < 20; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(done, 20);

    bool late = false;
    eng::rt().http().send(Get(silent.Base() + "/wait"), [&late](const eng::HttpResponse&) { late = true; });
    // Replacing the transport must return although the server will never answer /wait.
    eng::rt().http().setTransport(nullptr);  // the curl thread stops; the request is abandoned
    // A completion still queued would run in this step, so late is checked only after it.
    step();
    EXPECT_FALSE(late);
}

}  // namespace
