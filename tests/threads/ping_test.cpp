/*
 * Checks the ping service and the connectivity check built on it, using loopback addresses. An
 * echo runs in real time on its own while the test polls isDone or steps frames, so each wait
 * pairs a bounded loop with short sleeps. The first test goes through the SDK manager and a scene
 * object; the others call StartPing directly.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "mediation/internet_connectivity.h"
#include "services/ping.h"
#include "tests/support/service_runtime.h"

namespace {

TEST(Ping, OneEchoToLoopbackAnswersOnceAndTheCheckRemovesItsObject) {
  ServiceRuntime s;
  s.settings.device.pingAddress = "127.0.0.1";
  s.settings.device.pingFallbackPort = 9;  // refused on loopback: an answer all the same
  s.Build();
  int answers = 0;
  bool connected = false;
  std::string method;
  // The two callbacks add 1 and 100, so the final count shows which of them ran and how often:
  // exactly 1 means the first, once.
  s.sdk()->CheckInternetPing("Ping Check", [&](bool c, const services::PingEcho& echo) {
    ++answers;
    connected = c;
    method = services::PingMethodName(echo.method);
  });
  // A second check while the first runs only changes the limits.
  auto* check = s.rt->Find("Ping Check")->GetComponent<TarnwickMediation::InternetConnectivity>().get();
  // (A generous time-out: the echo runs in real time, the frames here in virtual time.)
  check->CheckInternetConnection(60, 1000, [&](bool, const services::PingEcho&) { answers += 100; });
  EXPECT_EQ(check->timeOut, 60);
  // 3600 frames of 1/60 make 60 virtual seconds, the same as the time-out, and the sleeps give the
  // echo at least 7 real seconds to answer.
  for (int f = 0; f < 3600 && answers == 0; ++f) {
    s.rt->Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One more frame lets the object's removal take effect, and would reveal a second answer.
  s.rt->Frame(1.0f / 60);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(connected) << "loopback answered by " << method;
  EXPECT_NE(method, "none");
  EXPECT_EQ(s.rt->Find("Ping Check"), nullptr);
  std::printf("loopback ping answered by %s\n", method.c_str());
}

TEST(Ping, AnAddressThatIsNotIpv4IsDoneAtOnceWithNoAnswer) {
  auto echo = services::StartPing("not-an-address", 1, 9);
  EXPECT_TRUE(echo->isDone);
  EXPECT_EQ(echo->time, -1);
}

TEST(Ping, TheTcpFallbackCountsAnAcceptedOrARefusedConnectionAsAnAnswer) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The port stays 0, so the system picks a free one; getsockname reads it back after listen.
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof at;
  getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
  int open = ntohs(at.sin_port);
  // Waits at most about 5 seconds, 1000 turns of 5 ms, and returns false if the echo is still
  // running.
  auto wait = [](const std::shared_ptr<services::PingEcho>& e) {
    for (int i = 0; i < 1000 && !e->isDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return e->isDone.load();
  };
  auto accepted = services::StartPing("127.0.0.1", 5, open, services::PingMethod::TcpConnect);
  ASSERT_TRUE(wait(accepted));
  EXPECT_EQ(accepted->method, services::PingMethod::TcpConnect);
  EXPECT_GE(accepted->time, 0);
  close(listener);  // now nothing listens there: the connection is refused
  auto refused = services::StartPing("127.0.0.1", 5, open, services::PingMethod::TcpConnect);
  ASSERT_TRUE(wait(refused));
  EXPECT_GE(refused->time, 0);
}

}  // namespace
