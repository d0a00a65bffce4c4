// The three texts of a job: the engine address of the drive, the output file's name and the
// stream-output chain built from the encoding profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/EncodingProfile.h"

namespace zentavo {

enum class ChainForm { Standard, Duplicate };  // Duplicate also shows the picture

// The text of a disc folder before its first backslash ("D:" of "D:\VIDEO_TS"); empty when the
// folder holds no backslash.
std::string DrivePart(const std::string& discFolder);

// "dvdsimple://" followed by the folder that holds the disc (see DiscRoot): "dvdsimple://D:" for a
// disc in a drive, "dvdsimple://E:\\Copies\\FILM" for a copy of one, so that the engine converts
// the very disc the catalogue read; a disc folder without a backslash gives no more than the
// scheme.
std::string DiscMrl(const std::string& discFolder);

// The output file's name, without extension, made from a volume label. The label comes from
// the disc, so it is made a plain file name: characters no file name may hold on Windows or
// Linux, control characters and path separators become '_', and leading and trailing dots and
// spaces are dropped. A label left empty gives "dvdRip_Movie<jobNumber>".
std::string OutputName(std::string_view volumeLabel, std::int32_t jobNumber);

// The extension of the file name of path with its dot (".mov"), or "" when it has none.
std::string FileExtension(std::string_view path);

// The file name of a letter or native path: what follows its last separator.
std::string FileName(std::string_view path);

// The name the save dialog suggests instead of an existing file: the path up to its
// extension's dot, then "_new_".
std::string SuggestedNewName(std::string_view outputPath);

// The name an attempt writes under until it converted: the final path with ".part" after it,
// or ".<n>.part" for n from 2 when another file holds the plain one.
std::string PartialName(std::string_view finalPath, int n = 1);

// The name an unfinished but playable file is kept under: " (incomplete)" before the final
// path's extension, " (incomplete <n>)" for n from 2.
std::string IncompleteName(std::string_view finalPath, int n = 1);

// ":sout=#transcode{...}" for one job; the output path goes in unchanged, backslashes and all.
std::string ChainText(const CEncodingProfile& profile, const std::string& outputPath,
                      ChainForm form);

// The file a job makes: the path it ends under, and whether the user picked it in the save
// dialog, whose extension then decides mux and codecs for that job when it names another
// container than the profile's. The engine writes under written (path itself when empty).
struct JobTarget {
    std::string path;
    bool chosen = false;
    std::string written;
};

struct RipJob {
    std::string mrl;
    std::string outputPath;
    std::string chainText;
};

// The longest file name the file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The path a job writes unless the user picks another: the output folder, a backslash (so a
// folder that ends in one gives two, used as formed), the name from the label cut to fit with
// the extension in kMaxFileNameBytes, the extension.
std::string DefaultOutputPath(const std::string& outputFolder, std::string_view volumeLabel,
                              std::int32_t jobNumber, const std::string& extension);

// The job that converts the drive of the disc folder into target. The profile's codecs hold
// unless the target was chosen with the extension of another container, when that
// extension's row switches them for this job only.
RipJob ComposeJob(const CEncodingProfile& profile, const std::string& discFolder,
                  const JobTarget& target, ChainForm form);

}  // namespace zentavo
