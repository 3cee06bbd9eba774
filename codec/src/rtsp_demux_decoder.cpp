// RtspDemuxDec_: reading, decoding and recording an RTSP source.
#include "SarvikFfmpeg.h"
#include "picture_out.h"
#include "sff_log.h"
#include "stream_writer.h"
#include "video_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

struct RtspDemuxDecHandle {
    std::string url;
    std::string logUrl;  // the address without credentials, for log lines
    RtspDemuxDecConfig cfg{};
    int64_t timeoutUs = 0;
    AVFormatContext *input = nullptr;
    int streamIndex = -1;
    AVPacket *pkt = nullptr;
    sff::VideoDecoder decoder;
    sff::PictureOut picture;
    const AVFrame *pending = nullptr;  // the picture Open decoded, handed out by the first read
    int outWidth = 0, outHeight = 0;
    int64_t deadlineUs = 0;  // every blocking FFmpeg call gives up past this point
    bool lost = false;
    int64_t lastConnectUs = 0;
    sff::StreamWriter recording;
    sff::RepeatFilter readLog;
};

namespace {

constexpr int kDefaultTimeoutMs = 5000;
constexpr int kMaxTimeoutMs = 60000;
constexpr int64_t kReconnectIntervalUs = 1000000;
constexpr int64_t kCloseTimeoutUs = 1000000;
constexpr int kMaxSide = 8192;

int interruptCallback(void *opaque) {
    auto *h = static_cast<RtspDemuxDecHandle *>(opaque);
    return av_gettime_relative() > h->deadlineUs ? 1 : 0;
}

int networkStatus(int averror) {
    if (averror == AVERROR_EOF) return SFF_E_EOF;
    if (averror == AVERROR_EXIT || averror == AVERROR(ETIMEDOUT)) return SFF_E_TIMEOUT;
    return SFF_E_IO;
}

// rtsp://user:password@host/... must not put the password into the host's log.
std::string withoutCredentials(const std::string &url) {
    const size_t hostStart = url.find("://");
    if (hostStart == std::string::npos) return url;
    const size_t pathStart = url.find('/', hostStart + 3);
    const size_t at = url.rfind('@', pathStart);
    if (at == std::string::npos || at < hostStart + 3) return url;
    return url.substr(0, hostStart + 3) + "***" + url.substr(at);
}

bool isRtspUrl(const char *url) {
    return std::strncmp(url, "rtsp://", 7) == 0 || std::strncmp(url, "rtsps://", 8) == 0;
}

void closeInput(RtspDemuxDecHandle *h) {
    h->pending = nullptr;
    h->decoder.close();
    if (h->input) {
        h->deadlineUs = av_gettime_relative() + std::min<int64_t>(h->timeoutUs, kCloseTimeoutUs);
        avformat_close_input(&h->input);  // sends TEARDOWN, bounded by the deadline
    }
    h->streamIndex = -1;
}

int connectSource(RtspDemuxDecHandle *h, const char *caller) {
    closeInput(h);
    h->lastConnectUs = av_gettime_relative();
    h->deadlineUs = h->lastConnectUs + h->timeoutUs;
    h->input = avformat_alloc_context();
    if (!h->input) return SFF_E_NOMEM;
    h->input->interrupt_callback.callback = interruptCallback;
    h->input->interrupt_callback.opaque = h;

    const bool lowDelay = h->cfg.mode & SFF_RTSP_MODE_LOW_DELAY;
    const std::string timeout = std::to_string(h->timeoutUs);
    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "rtsp_transport", "tcp", 0);
    av_dict_set(&opts, "allowed_media_types", "video", 0);
    av_dict_set(&opts, "timeout", timeout.c_str(), 0);
    av_dict_set(&opts, "stimeout", timeout.c_str(), 0);  // the name before FFmpeg 5
    if (lowDelay) av_dict_set(&opts, "fflags", "nobuffer", 0);
    int ret = avformat_open_input(&h->input, h->url.c_str(), av_find_input_format("rtsp"), &opts);
    av_dict_free(&opts);
    if (ret < 0) {  // the context is freed by FFmpeg
        // An answer cut off by the deadline reaches us as whatever the RTSP layer makes of it.
        const bool timedOut = av_gettime_relative() >= h->deadlineUs;
        SFF_LOG_AS(caller, "avformat_open_input(%s): %s%s", h->logUrl.c_str(), sff::AvErrText(ret).c_str(),
                   timedOut ? " (timed out)" : "");
        return timedOut ? SFF_E_TIMEOUT : SFF_E_OPEN;
    }
    ret = av_find_best_stream(h->input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (ret < 0) {
        SFF_LOG_AS(caller, "no video stream in %s: %s", h->logUrl.c_str(), sff::AvErrText(ret).c_str());
        closeInput(h);
        return SFF_E_UNSUPPORTED;
    }
    h->streamIndex = ret;
    for (unsigned i = 0; i < h->input->nb_streams; ++i)
        if (static_cast<int>(i) != h->streamIndex) h->input->streams[i]->discard = AVDISCARD_ALL;
    ret = h->decoder.open(h->input->streams[h->streamIndex]->codecpar, h->cfg.deviceType, lowDelay, true,
                          caller);
    if (ret < 0) {
        closeInput(h);
        return ret;
    }
    return SFF_OK;
}

// Reads packets until the decoder gives a picture, recording them on the way; bounded by one
// time-out for the whole call so that a source sending only undecodable data cannot hold it.
int decodeNext(RtspDemuxDecHandle *h, const AVFrame **frame, const char *caller) {
    h->deadlineUs = av_gettime_relative() + h->timeoutUs;
    for (;;) {
        int ret = av_read_frame(h->input, h->pkt);
        if (ret == AVERROR(EAGAIN)) {
            if (av_gettime_relative() > h->deadlineUs) return SFF_E_TIMEOUT;
            av_usleep(1000);
            continue;
        }
        if (ret < 0) {
            const int status = av_gettime_relative() >= h->deadlineUs ? SFF_E_TIMEOUT : networkStatus(ret);
            if (h->readLog.shouldLog(status))
                SFF_LOG_AS(caller, "av_read_frame(%s): %s", h->logUrl.c_str(), sff::AvErrText(ret).c_str());
            return status;
        }
        if (h->pkt->stream_index != h->streamIndex) {
            av_packet_unref(h->pkt);
            continue;
        }
        if (h->recording.running())
            h->recording.write(h->pkt->data, h->pkt->size, h->pkt->pts, h->pkt->dts,
                               h->pkt->flags & AV_PKT_FLAG_KEY);
        ret = h->decoder.send(h->pkt);
        av_packet_unref(h->pkt);
        if (ret < 0 && ret != AVERROR_INVALIDDATA) {
            if (h->readLog.shouldLog(SFF_E_CODEC))
                SFF_LOG_AS(caller, "avcodec_send_packet: %s", sff::AvErrText(ret).c_str());
            return SFF_E_CODEC;
        }
        ret = h->decoder.receive(frame);
        if (ret == 0) return SFF_OK;
        if (ret != AVERROR(EAGAIN)) {
            if (h->readLog.shouldLog(SFF_E_CODEC))
                SFF_LOG_AS(caller, "avcodec_receive_frame: %s", sff::AvErrText(ret).c_str());
            return SFF_E_CODEC;
        }
        if (av_gettime_relative() > h->deadlineUs) return SFF_E_TIMEOUT;
    }
}

void destroy(RtspDemuxDecHandle *h) {
    h->recording.end();
    closeInput(h);
    av_packet_free(&h->pkt);
    delete h;
}

}  // namespace

extern "C" {

int RtspDemuxDec_Open(RtspSourceParam *source, RtspDemuxDecConfig *cfg, RtspDemuxDecHandle **handle) {
    if (!handle) return SFF_E_ARG;
    *handle = nullptr;
    if (!source || !cfg) return SFF_E_ARG;
    if (!std::memchr(source->url, '\0', sizeof source->url) || !isRtspUrl(source->url)) {
        SFF_LOG("not an rtsp:// address");
        return SFF_E_ARG;
    }
    if (cfg->outWidth > kMaxSide || cfg->outHeight > kMaxSide) return SFF_E_ARG;
    auto *h = new (std::nothrow) RtspDemuxDecHandle;
    if (!h) return SFF_E_NOMEM;
    h->url = source->url;
    h->logUrl = withoutCredentials(h->url);
    h->cfg = *cfg;
    const int timeoutMs = cfg->timeoutMs > 0 ? std::min(cfg->timeoutMs, kMaxTimeoutMs) : kDefaultTimeoutMs;
    h->timeoutUs = static_cast<int64_t>(timeoutMs) * 1000;
    h->pkt = av_packet_alloc();
    if (!h->pkt) {
        destroy(h);
        return SFF_E_NOMEM;
    }
    int ret = connectSource(h, __func__);
    const AVFrame *first = nullptr;
    if (ret == SFF_OK) ret = decodeNext(h, &first, __func__);
    if (ret != SFF_OK) {
        destroy(h);
        return ret;
    }
    const bool scaled = cfg->outWidth > 0 && cfg->outHeight > 0;
    h->outWidth = scaled ? cfg->outWidth : first->width;
    h->outHeight = scaled ? cfg->outHeight : first->height;
    if (h->outWidth > kMaxSide || h->outHeight > kMaxSide) {
        SFF_LOG("picture %dx%d too large", h->outWidth, h->outHeight);
        destroy(h);
        return SFF_E_UNSUPPORTED;
    }
    h->pending = first;
    cfg->outWidth = source->width = static_cast<uint16_t>(h->outWidth);
    cfg->outHeight = source->height = static_cast<uint16_t>(h->outHeight);
    *handle = h;
    return SFF_OK;
}

int RtspDemuxDec_Close(RtspDemuxDecHandle **handle) {
    if (!handle || !*handle) return SFF_OK;
    destroy(*handle);
    *handle = nullptr;
    return SFF_OK;
}

int RtspDemuxDec_ReadFrame(RtspDemuxDecHandle *h, uint32_t *bgraOut, void *secondOut) {
    if (!h || !bgraOut) return SFF_E_ARG;
    const AVFrame *frame = h->pending;
    h->pending = nullptr;
    if (!frame) {
        if (h->lost) {
            // A caller that keeps reading a dead source is held to one attempt a second.
            const int64_t wait = h->lastConnectUs + kReconnectIntervalUs - av_gettime_relative();
            if (wait > 0) av_usleep(static_cast<unsigned>(wait));
            int ret = connectSource(h, __func__);
            if (ret < 0) return ret;
            h->lost = false;
            SFF_LOG("reconnected to %s", h->logUrl.c_str());
        }
        int ret = decodeNext(h, &frame, __func__);
        if (ret < 0) {
            if (ret == SFF_E_EOF || ret == SFF_E_IO || ret == SFF_E_TIMEOUT) h->lost = true;
            return ret;
        }
    }
    h->readLog.reset();
    if (h->picture.toBgra(frame, bgraOut, h->outWidth, h->outHeight) < 0 ||
        (secondOut &&
         h->picture.toGrey(frame, static_cast<uint8_t *>(secondOut), h->outWidth, h->outHeight) < 0)) {
        SFF_LOG("cannot convert a %dx%d picture", frame->width, frame->height);
        return SFF_E_CODEC;
    }
    return SFF_OK;
}

int RtspDemuxDec_BeginSave(RtspDemuxDecHandle *h, const char *path) {
    if (!h || !path || !*path) return SFF_E_ARG;
    if (h->recording.running() || !h->input) return SFF_E_STATE;
    const AVStream *st = h->input->streams[h->streamIndex];
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{0, 1};
    return h->recording.begin(path, st->codecpar, st->time_base, rate, __func__);
}

int RtspDemuxDec_EndSave(RtspDemuxDecHandle *h) {
    if (!h) return SFF_E_ARG;
    if (!h->recording.running()) return SFF_E_STATE;
    return h->recording.end();
}

}  // extern "C"
