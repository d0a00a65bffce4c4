// Job texts: engine address, output name and stream-output chain.
#include "rip/ChainText.h"

#include <algorithm>
#include <charconv>

#include "disc/DvdDisc.h"
#include "settings/ChoiceTables.h"

namespace zentavo {

namespace {

constexpr std::string_view kNameUnsafe = "<>:\"/\\|?*";

bool IsUnsafeInName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || kNameUnsafe.find(c) != std::string_view::npos;
}

// The scale as the settings table spells it; a value from outside the table in its shortest
// decimal form.
std::string ScaleText(double scale) {
    for (std::string_view entry : kScaleEntries)
        if (TableValue(entry) == scale) return std::string(entry);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, scale);
    return std::string(buffer, result.ptr);
}

std::size_t FileNameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// Position of the dot that starts the file name's extension, or npos.
std::size_t ExtensionDot(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < FileNameStart(path)) return std::string_view::npos;
    return dot;
}

// The extension of the profile's own container; empty outside the table.
std::string_view ExtensionOf(const CEncodingProfile& profile) {
    const ContainerEntry* container = FindContainer(profile.video.videoMethod);
    return container ? container->extension : std::string_view();
}

}  // namespace

std::string DrivePart(const std::string& discFolder) {
    const std::size_t backslash = discFolder.find('\\');
    return backslash == std::string::npos ? std::string() : discFolder.substr(0, backslash);
}

std::string DiscMrl(const std::string& discFolder) {
    if (discFolder.find('\\') == std::string::npos) return "dvdsimple://";
    return "dvdsimple://" + DiscRoot(discFolder);
}

std::string OutputName(std::string_view volumeLabel, std::int32_t jobNumber) {
    std::string name(volumeLabel);
    for (char& c : name)
        if (IsUnsafeInName(c)) c = '_';
    const std::size_t first = name.find_first_not_of(". ");
    if (first == std::string::npos) return "dvdRip_Movie" + std::to_string(jobNumber);
    const std::size_t last = name.find_last_not_of(". ");
    return name.substr(first, last - first + 1);
}

std::string FileName(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string FileExtension(std::string_view path) {
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string SuggestedNewName(std::string_view outputPath) {
    return std::string(outputPath.substr(0, ExtensionDot(outputPath))) + "_new" + "_";
}

std::string PartialName(std::string_view finalPath, int n) {
    std::string name(finalPath);
    if (n > 1) name += "." + std::to_string(n);
    return name + ".part";
}

std::string IncompleteName(std::string_view finalPath, int n) {
    const std::size_t dot = ExtensionDot(finalPath);
    const std::string_view stem = finalPath.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : finalPath.substr(dot);
    std::string name(stem);
    name += n > 1 ? " (incomplete " + std::to_string(n) + ")" : std::string(" (incomplete)");
    name += extension;
    return name;
}

std::string ChainText(const CEncodingProfile& profile, const std::string& outputPath,
                      ChainForm form) {
    const bool duplicate = form == ChainForm::Duplicate;
    std::string chain = ":sout=#transcode{vcodec=";
    chain += profile.video.videoCodec;
    chain += ",vb=" + std::to_string(profile.video.videoBitrate);
    chain += ",scale=" + ScaleText(profile.video.scale);
    chain += ",acodec=" + profile.audio.audioCodec;
    chain += ",ab=" + std::to_string(profile.audio.audioBitrate);
    chain += ",channels=" + std::to_string(profile.audio.channels);
    chain += ",samplerate=" + std::to_string(profile.audio.sampleRate);
    chain += ",deinterlace}";
    chain += duplicate ? ":duplicate{dst=display,dst=std{access=file,mux="
                       : ":standard{access=file,mux=";
    chain += profile.video.mux;
    chain += ",url=\"";
    chain += outputPath;
    chain += duplicate ? "\"}}" : "\"}";
    return chain;
}

std::string DefaultOutputPath(const std::string& outputFolder, std::string_view volumeLabel,
                              std::int32_t jobNumber, const std::string& extension) {
    std::string name = OutputName(volumeLabel, jobNumber);
    // File systems hold names of at most 255 bytes: a long label is cut before the extension,
    // never inside a character of several bytes, and keeps no trailing dot or space.
    const std::size_t room = kMaxFileNameBytes - std::min(extension.size(), kMaxFileNameBytes);
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name = OutputName(std::string_view(name).substr(0, cut), jobNumber);
    }
    return outputFolder + "\\" + name + extension;
}

RipJob ComposeJob(const CEncodingProfile& profile, const std::string& discFolder,
                  const JobTarget& target, ChainForm form) {
    CEncodingProfile job = profile;
    // A name clash settled in the save dialog keeps the container and codecs the user set
    // up: the dialog offers their extension, and accepting it (or a sibling spelling such as
    // ".mpeg") is no request for another container. Only another container's extension
    // switches, by its row of the table.
    const ExtensionOverride* chosenRow = FindExtensionOverride(FileExtension(target.path));
    if (target.chosen && chosenRow != FindExtensionOverride(ExtensionOf(profile)))
        ApplyExtensionOverride(job, FileExtension(target.path));
    const std::string& written = target.written.empty() ? target.path : target.written;
    return RipJob{DiscMrl(discFolder), written, ChainText(job, written, form)};
}

}  // namespace zentavo
