// The one file that reads a finished output's streams with libavformat.
#include "rip/vlc/ProbedOutputFiles.h"

#include "platform/linux/NativeOutputFiles.h"
#include "rip/vlc/AvLibraries.h"

namespace zentavo {

std::optional<bool> FileHoldsVideo(const std::string& nativePath) {
    const AvLibraries* av = LoadedAv();
    if (!av) return {};
    AVFormatContext* context = nullptr;
    if (av->avformat_open_input(&context, nativePath.c_str(), nullptr, nullptr) != 0) return {};
    // The container's own stream list first: an MPEG stream lists its streams only as their
    // packets come, so those are read for a while when it lists none of video.
    bool video = false;
    for (unsigned i = 0; i < context->nb_streams && !video; ++i)
        video = context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    if (!video && av->avformat_find_stream_info(context, nullptr) >= 0)
        for (unsigned i = 0; i < context->nb_streams && !video; ++i)
            video = context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    av->avformat_close_input(&context);
    return video;
}

std::optional<bool> ProbedOutputFiles::HoldsVideo(const std::string& path) {
    const std::optional<std::string> native = ResolveOutputPath(drives_, path);
    if (!native) return {};
    return FileHoldsVideo(*native);
}

}  // namespace zentavo
