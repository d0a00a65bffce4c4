// Parsing zentavo-rip's options.
#include "cli/RipOptions.h"

#include <charconv>

#include "base/Text.h"
#include "settings/ChoiceTables.h"

namespace zentavo {

namespace {

// Turns the command line's arguments into a RipOptions, or into no options and a message about the
// first thing found wrong. ParseRipOptions walks the arguments once, splits each into a name and a
// value, and hands most values to small converters that answer nullopt or false for text they
// don't take. Pairs of options that exclude each other are checked after the walk, so the order
// they are given in doesn't matter. UsageText lists the containers with the same table indexes
// that ContainerOf accepts.
std::optional<char> DriveLetter(std::string_view text) {
    // Drops the colon first, so "d", "D" and "d:" all give 'D'; "D:/" has three characters and is
    // refused.
    if (text.size() == 2 && text[1] == ':') text.remove_suffix(1);
    if (text.size() != 1) return std::nullopt;
    const char letter = AsciiUpper(text[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return letter;
}

std::optional<OverwriteAnswer> OverwriteOf(std::string_view text) {
    if (EqualsNoCase(text, "yes")) return OverwriteAnswer::Yes;
    if (EqualsNoCase(text, "no")) return OverwriteAnswer::No;
    return std::nullopt;
}

// "A" or "A-B", from 1, A not past B.
bool ChaptersOf(std::string_view text, PartRequest& part) {
    // Without a dash, find gives npos and substr takes the whole text, so "5" becomes chapters 5
    // to 5. "3-7" gives 3 and 7, and "7-3" is refused.
    const std::size_t dash = text.find('-');
    const std::optional<std::int32_t> first = PositiveNumber(text.substr(0, dash));
    const std::optional<std::int32_t> last =
        dash == std::string_view::npos ? first : PositiveNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last) return false;
    // Written only once both ends have passed, so a refused text leaves the part as it was.
    part.firstChapter = first;
    part.lastChapter = last;
    return true;
}

}  // namespace

// Names are tried before numbers, in any letter case; the result is an index into ContainerTable
// either way.
std::optional<std::int32_t> ContainerOf(std::string_view nameOrIndex) {
    for (std::size_t i = 0; i < ContainerTable.size(); ++i) {
        if (EqualsNoCase(nameOrIndex, ContainerTable[i].displayName))
            return static_cast<std::int32_t>(i);
    }
    std::int32_t index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    // from_chars stops at the first character that is no digit, so "2x" parses as 2 and only the
    // test of stop against end refuses it. "-1" does parse, which is why the range is checked at
    // both ends; a number too large for 32 bits comes back as an error.
    const auto [stop, error] = std::from_chars(nameOrIndex.data(), end, index);
    if (nameOrIndex.empty() || error != std::errc() || stop != end || index < 0 ||
        index >= static_cast<std::int32_t>(ContainerTable.size()))
        return std::nullopt;
    return index;
}

ParsedOptions ParseRipOptions(const std::vector<std::string>& args) {
    RipOptions options;
    bool driveGiven = false;
    // A value option given twice keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first '=' splits, so "--output=a=b" has the value "a=b". "--folder=" yields a
        // value that is present but empty, which the option's own check refuses. The value is
        // copied before resize cuts it off the name.
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // These take no value and leave the next argument alone. --help doesn't end the walk: a
        // wrong argument after it is still reported.
        if (name == "--help" || name == "-h" || name == "--main-feature" || name == "--list") {
            if (value) return {std::nullopt, name + " takes no value"};
            if (name == "--main-feature")
                options.part.mainFeature = true;
            else if (name == "--list")
                options.list = true;
            else
                options.help = true;
            continue;
        }
        const bool known = name == "--drive" || name == "--folder" || name == "--container" ||
                           name == "--output" || name == "--answer-overwrite" ||
                           name == "--title" || name == "--chapters" || name == "--angle";
        // Tested before a value is fetched, so an unknown option at the end is called unknown
        // rather than short of a value.
        if (!known) return {std::nullopt, "unknown option " + args[i]};
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
            // The next argument is taken whatever it looks like, and stepping i past it keeps the
            // loop from reading it as an option.
            value = args[++i];
        }
        if (name == "--drive") {
            const std::optional<char> letter = DriveLetter(*value);
            if (!letter) return {std::nullopt, "--drive takes a drive letter, not " + *value};
            options.drive = *letter;
            driveGiven = true;
        } else if (name == "--folder") {
            if (value->empty()) return {std::nullopt, "--folder needs a folder"};
            options.folder = *value;
        } else if (name == "--container") {
            options.container = ContainerOf(*value);
            if (!options.container) return {std::nullopt, "no container " + *value};
        } else if (name == "--title") {
            options.part.title = PositiveNumber(*value);
            if (!options.part.title)
                return {std::nullopt, "--title takes a title number from 1, not " + *value};
        } else if (name == "--chapters") {
            if (!ChaptersOf(*value, options.part))
                return {std::nullopt,
                        "--chapters takes A or A-B, chapter numbers from 1 with A "
                        "not past B, not " +
                            *value};
        } else if (name == "--angle") {
            options.part.angle = PositiveNumber(*value);
            if (!options.part.angle)
                return {std::nullopt, "--angle takes an angle number from 1, not " + *value};
        } else if (name == "--output") {
            if (value->empty()) return {std::nullopt, "--output needs a folder"};
            options.output = *value;
        } else {
            // Only --answer-overwrite is left here. A name added to the known list without a
            // branch of its own would end up here too.
            const std::optional<OverwriteAnswer> answer = OverwriteOf(*value);
            if (!answer) return {std::nullopt, "--answer-overwrite takes yes or no"};
            options.overwrite = *answer;
        }
    }
    // A non-empty folder is proof enough that --folder was given, since an empty one is refused
    // above; the drive has its own flag.
    if (driveGiven && !options.folder.empty())
        return {std::nullopt, "--drive and --folder name two discs; give one"};
    if (options.part.title && options.part.mainFeature)
        return {std::nullopt, "--title and --main-feature name two titles; give one"};
    return {options, ""};
}

std::string UsageText(std::string_view program) {
    std::string containers;
    for (std::size_t i = 0; i < ContainerTable.size(); ++i) {
        // Starts a new line before entries 4, 8 and so on, indented to the column where the option
        // descriptions begin.
        containers += (i == 0 ? "" : i % 4 == 0 ? ",\n                      " : ", ");
        containers += std::to_string(i) + " " + std::string(ContainerTable[i].displayName);
    }
    const std::string p(program);
    // The run of spaces as long as the program's name, after seven more for "usage: ", lines up
    // the continued options under those of the first line.
    return "usage: " + p +
           " [--drive D|--folder PATH] [--container NAME|INDEX]\n"
           "       " +
           std::string(p.size(), ' ') +
           " [--output FOLDER] [--answer-overwrite yes|no]\n"
           "       " +
           std::string(p.size(), ' ') +
           " [--title N|--main-feature] [--chapters A[-B]] [--angle K]\n"
           "       " +
           p +
           " [--drive D|--folder PATH] --list\n"
           "Converts a DVD-Video disc into one video file with Ripper's stored settings.\n"
           "  --drive D           the disc's drive letter (default: the first from D: on\n"
           "                      that holds a DVD-Video disc)\n"
           "  --folder PATH       a folder holding VIDEO_TS, VIDEO_TS itself, or a disc\n"
           "                      image (.iso)\n"
           "  --container C       for this run only, by name or index, with its first\n"
           "                      video and audio codecs in codecs.ini:\n"
           "                      " +
           containers +
           "\n"
           "  --title N           only title N, numbered as --list shows (chapters and\n"
           "                      angle: all of them and the first, unless given)\n"
           "  --main-feature      only the longest title, as Ripper's tree selects it\n"
           "  --chapters A[-B]    only chapters A to B of the title (default title: the\n"
           "                      main feature)\n"
           "  --angle K           the title's angle K\n"
           "                      Without these, Start's stored choice holds: the whole\n"
           "                      disc, or the main feature\n"
           "  --list              prints the disc's titles and converts nothing\n"
           "  --output FOLDER     where the file goes (default: ~/Converted Videos)\n"
           "  --answer-overwrite  the answer when the file exists (without it: asked on\n"
           "                      a terminal, else no: a free name is taken)\n"
           "The converted file's path is written to standard output. Exit status: 0\n"
           "converted, 1 failed or given up, 2 usage, 3 no disc, 4 another copy runs,\n"
           "130 interrupted.\n";
}

}  // namespace zentavo
