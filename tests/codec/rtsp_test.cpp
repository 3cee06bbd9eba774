// RtspDemuxDec_: reading, decoding and recording an RTSP source served on the loopback address.
#include "codec_test_support.h"
#include "rtsp_source_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace codectest;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback TCP socket bound to a port the kernel picked; listening when asked.
int boundSocket(int *port, bool listening) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) < 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) < 0 || (listening && listen(fd, 4) < 0)) {
        close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

int freePort() {
    int port = 0;
    const int fd = boundSocket(&port, false);
    if (fd < 0) return 0;
    close(fd);
    return port;
}

// The tests' RTSP source on 127.0.0.1 and a free port.
class RtspServer {
public:
    // False with `skip` set when GStreamer lacks what the server needs, with `error` otherwise.
    bool start(std::string &skip, std::string &error) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = freePort();
            const int result = process_.start("127.0.0.1", port_, 20, 30, &skip, &error);
            if (result != 2) return result == 0;
        }
        error = "the RTSP server could not bind a port";
        return false;
    }

    void stop() { process_.stop(); }

    int port() const {
        return port_;
    }

private:
    testsupport::RtspSourceProcess process_;
    int port_ = 0;
};

RtspSourceParam sourceAt(int port, const char *mount) {
    RtspSourceParam src{};
    std::snprintf(src.url, sizeof src.url, "rtsp://127.0.0.1:%d%s", port, mount);
    return src;
}

RtspDemuxDecConfig rtspConfig(int timeoutMs, uint8_t mode = 0, int outWidth = 0, int outHeight = 0) {
    RtspDemuxDecConfig cfg{};
    cfg.mode = mode;
    cfg.timeoutMs = timeoutMs;
    cfg.outWidth = static_cast<uint16_t>(outWidth);
    cfg.outHeight = static_cast<uint16_t>(outHeight);
    return cfg;
}

double elapsedS(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

class RtspTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skip, error;
        if (!server.start(skip, error)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            FAIL() << error;
        }
    }
    void TearDown() override {
        RtspDemuxDec_Close(&rtsp);
        server.stop();
    }

    LibrarySession lib;
    LogCapture log;
    TempDir dir;
    RtspServer server;
    RtspDemuxDecHandle *rtsp = nullptr;
};

TEST_F(RtspTest, ReadsMovingPicturesWithTheirGreyVersion) {
    RtspSourceParam src = sourceAt(server.port(), "/live");
    RtspDemuxDecConfig cfg = rtspConfig(3000);
    ASSERT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_OK);
    ASSERT_NE(rtsp, nullptr);
    EXPECT_EQ(src.width, 320);
    EXPECT_EQ(src.height, 240);
    EXPECT_EQ(cfg.outWidth, 320);
    EXPECT_EQ(cfg.outHeight, 240);

    Picture bgra(320 * 240), first;
    std::vector<uint8_t> grey(320 * 240);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(RtspDemuxDec_ReadFrame(rtsp, bgra.data(), grey.data()), SFF_OK) << "picture " << i;
        if (i == 0) first = bgra;
    }
    EXPECT_NE(first, bgra) << "the ball moves";
    const std::vector<uint8_t> luma = lumaOf(bgra.data(), 320, 240);
    double diff = 0;
    int bright = 0;
    for (size_t i = 0; i < luma.size(); ++i) {
        diff += std::abs(static_cast<int>(luma[i]) - grey[i]);
        bright += grey[i] > 200;
    }
    EXPECT_LT(diff / luma.size(), 3.0);
    EXPECT_GT(bright, 50) << "a white ball on black";
    // The second output is optional.
    EXPECT_EQ(RtspDemuxDec_ReadFrame(rtsp, bgra.data(), nullptr), SFF_OK);
}

TEST_F(RtspTest, PicturesComeAtTheRequestedSize) {
    RtspSourceParam src = sourceAt(server.port(), "/live");
    RtspDemuxDecConfig cfg = rtspConfig(3000, SFF_RTSP_MODE_LOW_DELAY, 160, 120);
    ASSERT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_OK);
    EXPECT_EQ(src.width, 160);
    EXPECT_EQ(src.height, 120);
    Picture bgra(160 * 120);  // exact size: an overrun shows under the address sanitizer
    std::vector<uint8_t> grey(160 * 120);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(RtspDemuxDec_ReadFrame(rtsp, bgra.data(), grey.data()), SFF_OK);
}

TEST_F(RtspTest, RecordingKeepsTheReceivedStreamFromAKeyFrameOn) {
    RtspSourceParam src = sourceAt(server.port(), "/live");
    RtspDemuxDecConfig cfg = rtspConfig(3000);
    ASSERT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_OK);
    const std::string path = dir.file("rtsp.mp4");
    EXPECT_EQ(RtspDemuxDec_EndSave(rtsp), SFF_E_STATE);
    ASSERT_EQ(RtspDemuxDec_BeginSave(rtsp, path.c_str()), SFF_OK);
    EXPECT_EQ(RtspDemuxDec_BeginSave(rtsp, path.c_str()), SFF_E_STATE);
    Picture bgra(320 * 240);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(RtspDemuxDec_ReadFrame(rtsp, bgra.data(), nullptr), SFF_OK) << i;
    ASSERT_EQ(RtspDemuxDec_EndSave(rtsp), SFF_OK);
    EXPECT_EQ(RtspDemuxDec_EndSave(rtsp), SFF_E_STATE);

    const FileSummary sum = readVideoFile(path);
    ASSERT_TRUE(sum.opened);
    EXPECT_EQ(sum.codec, "h264");
    EXPECT_EQ(sum.width, 320);
    EXPECT_EQ(sum.height, 240);
    // The first picture was decoded by Open; of the 59 read afterwards, at most 24 (one key frame
    // a second at 25 Hz) go by before the recording starts.
    EXPECT_GE(sum.frames, 59 - 24);
    EXPECT_LE(sum.frames, 60);
    EXPECT_TRUE(sum.keyFirst);
    EXPECT_TRUE(sum.dtsRising);
    EXPECT_EQ(sum.decodeErrors, 0);
    // The source's own coding survives: the server's ultrafast x264 writes Constrained Baseline,
    // which this library's encoder never does.
    EXPECT_EQ(sum.profile, "Constrained Baseline");
    EXPECT_NEAR(sum.durationS, sum.frames / 25.0, 0.2);
    expectProbedFrames(path, sum.frames);
}

TEST_F(RtspTest, ReconnectsAfterTheSourceEndsItsStreamAndTheRecordingGoesOn) {
    RtspSourceParam src = sourceAt(server.port(), "/short");
    RtspDemuxDecConfig cfg = rtspConfig(1500);
    ASSERT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_OK);
    const std::string path = dir.file("across.mkv");
    ASSERT_EQ(RtspDemuxDec_BeginSave(rtsp, path.c_str()), SFF_OK);
    Picture bgra(320 * 240);
    int pictures = 0, ret = SFF_OK;
    for (int i = 0; i < 100 && (ret = RtspDemuxDec_ReadFrame(rtsp, bgra.data(), nullptr)) == SFF_OK; ++i)
        ++pictures;
    EXPECT_TRUE(ret == SFF_E_EOF || ret == SFF_E_TIMEOUT) << Ffmpeg_ErrorText(ret);
    EXPECT_GE(pictures, 20);
    EXPECT_LE(pictures, 30);

    const auto start = Clock::now();
    int reconnected = -1;
    for (int i = 0; i < 5 && reconnected < 0; ++i)
        if (RtspDemuxDec_ReadFrame(rtsp, bgra.data(), nullptr) == SFF_OK) reconnected = i;
    ASSERT_GE(reconnected, 0);
    EXPECT_LT(elapsedS(start), 8.0);
    EXPECT_TRUE(log.contains("RtspDemuxDec_ReadFrame", "reconnected to"));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(RtspDemuxDec_ReadFrame(rtsp, bgra.data(), nullptr), SFF_OK);
    ASSERT_EQ(RtspDemuxDec_EndSave(rtsp), SFF_OK);

    // The second session's clock starts again; the file runs on at the stream's pace.
    const FileSummary sum = readVideoFile(path);
    EXPECT_GE(sum.frames, 11 + 1);
    EXPECT_TRUE(sum.dtsRising);
    EXPECT_EQ(sum.decodeErrors, 0);
    EXPECT_NEAR(sum.durationS, sum.frames / 25.0, 0.2);
}

// Failures that need no server.
class RtspFailure : public ::testing::Test {
protected:
    LibrarySession lib;
    LogCapture log;
    // A failed open must null the caller's handle; this value is never dereferenced.
    RtspDemuxDecHandle *rtsp = reinterpret_cast<RtspDemuxDecHandle *>(uintptr_t{16});
};

TEST_F(RtspFailure, NobodyListeningFailsAtOnceAndTheLogKeepsPasswordsOut) {
    RtspSourceParam src{};
    std::snprintf(src.url, sizeof src.url, "rtsp://admin:secret@127.0.0.1:%d/live", freePort());
    RtspDemuxDecConfig cfg = rtspConfig(2000);
    const auto start = Clock::now();
    EXPECT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_E_OPEN);
    EXPECT_LT(elapsedS(start), 3.0);
    EXPECT_EQ(rtsp, nullptr);
    EXPECT_TRUE(log.contains("RtspDemuxDec_Open", "avformat_open_input(rtsp://***@127.0.0.1:"));
    EXPECT_FALSE(log.contains("secret"));
}

TEST_F(RtspFailure, SilentServerTimesOut) {
    // Accepted by the kernel's backlog, never answered.
    int port = 0;
    const int fd = boundSocket(&port, true);
    ASSERT_GE(fd, 0);
    RtspSourceParam src = sourceAt(port, "/live");
    RtspDemuxDecConfig cfg = rtspConfig(1500);
    const auto start = Clock::now();
    EXPECT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_E_TIMEOUT);
    const double took = elapsedS(start);
    close(fd);
    EXPECT_GT(took, 1.0);
    EXPECT_LT(took, 3.5);
    EXPECT_EQ(rtsp, nullptr);
}

TEST_F(RtspFailure, BadArgumentsAreRefused) {
    RtspDemuxDecConfig cfg = rtspConfig(1000);
    RtspSourceParam src{};
    std::snprintf(src.url, sizeof src.url, "http://127.0.0.1:1/live");
    EXPECT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_E_ARG);
    EXPECT_EQ(rtsp, nullptr);
    std::memset(src.url, 'a', sizeof src.url);  // no terminating NUL
    std::memcpy(src.url, "rtsp://", 7);
    EXPECT_EQ(RtspDemuxDec_Open(&src, &cfg, &rtsp), SFF_E_ARG);
    EXPECT_EQ(RtspDemuxDec_Open(nullptr, &cfg, &rtsp), SFF_E_ARG);
    EXPECT_EQ(RtspDemuxDec_Open(&src, nullptr, &rtsp), SFF_E_ARG);
    EXPECT_EQ(RtspDemuxDec_Open(&src, &cfg, nullptr), SFF_E_ARG);
    uint32_t pixel = 0;
    EXPECT_EQ(RtspDemuxDec_ReadFrame(nullptr, &pixel, nullptr), SFF_E_ARG);
    EXPECT_EQ(RtspDemuxDec_BeginSave(nullptr, "/tmp/x.mp4"), SFF_E_ARG);
    EXPECT_EQ(RtspDemuxDec_EndSave(nullptr), SFF_E_ARG);
    RtspDemuxDecHandle *none = nullptr;
    EXPECT_EQ(RtspDemuxDec_Close(&none), SFF_OK);
    EXPECT_EQ(RtspDemuxDec_Close(nullptr), SFF_OK);
}

}  // namespace
