// libavcodec, libavformat and libavutil, loaded when the preview, the check of a finished file
// or the join of a split rip first needs them rather than when the program starts: linked in,
// they and the hundred libraries they bring cost the window about 60 ms and 20 MiB before its
// first frame, and most runs of the window never convert anything.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
}

namespace zentavo {

// Every function the program calls, each taken from its own library; the first column names
// that library.
#define ZENTAVO_AV_FUNCTIONS(X)                 \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_free)                    \
    X(avutil, av_frame_unref)                   \
    X(avutil, av_compare_ts)                    \
    X(avutil, av_rescale)                       \
    X(avutil, av_rescale_q)                     \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_free)                  \
    X(avcodec, av_packet_unref)                 \
    X(avcodec, av_packet_rescale_ts)            \
    X(avcodec, av_parser_init)                  \
    X(avcodec, av_parser_parse2)                \
    X(avcodec, av_parser_close)                 \
    X(avcodec, avcodec_find_decoder)            \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_send_packet)             \
    X(avcodec, avcodec_receive_frame)           \
    X(avcodec, avcodec_parameters_copy)         \
    X(avformat, avformat_open_input)            \
    X(avformat, avformat_find_stream_info)      \
    X(avformat, avformat_close_input)           \
    X(avformat, av_find_best_stream)            \
    X(avformat, av_read_frame)                  \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_new_stream)            \
    X(avformat, avformat_free_context)          \
    X(avformat, avformat_write_header)          \
    X(avformat, av_interleaved_write_frame)     \
    X(avformat, av_write_trailer)               \
    X(avformat, avio_open)                      \
    X(avformat, avio_closep)

// The functions, under their own names, with the types the headers the program was built
// against give them: the libraries are those headers' major versions, whose interface holds.
struct AvLibraries {
// The name is the member declared: it takes no parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ZENTAVO_AV_POINTER(library, name) decltype(&::name) name = nullptr;
    ZENTAVO_AV_FUNCTIONS(ZENTAVO_AV_POINTER)
#undef ZENTAVO_AV_POINTER
};

// The libraries, loaded by the first call (from any thread); null when one of them or one of
// its functions is missing, which is said once on standard error.
const AvLibraries* LoadedAv();

// The loaded libraries, for code that runs only after LoadedAv() gave them (what frees the
// objects they made).
const AvLibraries& Av();

}  // namespace zentavo
