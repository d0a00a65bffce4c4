// The codec definitions file, codecs.ini: which video and audio codecs each container offers.
// Read with the rules of a private profile file, never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Messages.h"
#include "platform/FileSystem.h"
#include "settings/ChoiceTables.h"

namespace zentavo {

inline constexpr std::string_view kVideoCodecKey = "videocodec";
inline constexpr std::string_view kAudioCodecKey = "audiocodec";
// The longest value a read returns; a longer value is cut there.
inline constexpr std::size_t kMaxCodecValueLength = 254;
// The longest codec name taken: the engine's codecs are four-character codes, its encoders'
// names a few more.
inline constexpr std::size_t kMaxCodecNameLength = 16;

// Whether name can be an engine codec's: 1 to kMaxCodecNameLength ASCII letters, digits, '_',
// '-' or '.'. Every other character could end the chain's option or open another part of it.
bool IsCodecName(std::string_view name);

// One container's codec choices: the raw values the settings movie receives and their lists.
struct ContainerCodecs {
    std::string videoValue;
    std::string audioValue;
    std::vector<std::string> videoCodecs;
    std::vector<std::string> audioCodecs;
};

class CCodecDefinitions {
  public:
    // No file at all: every value reads empty.
    CCodecDefinitions() = default;

    // Parses the text of a file: "[name]" opens a section, "key=value" gives a value, lines
    // starting with ';' are comments. In a codec list (videocodec, audiocodec) a name that is
    // no codec name (see IsCodecName) is left out, with a line in Messages(); blanks around a
    // name are dropped.
    static CCodecDefinitions Parse(std::string_view text);
    // Reads the file at a letter path; a missing or unreadable file gives empty definitions.
    static CCodecDefinitions Load(IFileSystem& fileSystem, const std::string& path);

    // The value of key in section, both matched without regard to case, at most
    // kMaxCodecValueLength characters; empty when the section or key is missing.
    std::string GetValue(std::string_view section, std::string_view key) const;

    // The choices of the container at videoMethod (its ContainerTable display name is the
    // section); all empty for an index outside ContainerTable.
    ContainerCodecs ReadContainer(std::int32_t videoMethod) const;

    // What the read left out, one line per name.
    const MessageList& Messages() const { return messages_; }

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;  // in file order; the first of equal names is the one read
    MessageList messages_;
};

// Splits a value at every '|': "a||b" gives "a", "", "b"; a trailing bar adds nothing; an empty
// value gives an empty list.
std::vector<std::string> SplitCodecList(std::string_view value);

// The codec name at the index that indexText spells, lower-cased as the engine receives it;
// nothing when the index lies outside the list or the name there is empty.
std::optional<std::string> CodecAt(const std::vector<std::string>& list,
                                   std::string_view indexText);

// The container a stored or reported index text names: its leading digits, or the first-run
// container where they lie outside ContainerTable.
std::int32_t ContainerFromText(std::string_view indexText);

// The codec name an index text chooses: the entry of the container's list, lower-cased, or,
// where the list has no such entry, the built-in table's. The start-up load and the settings
// window's OK read an index this one way, so what OK gives is what the next start loads.
std::string ChosenCodec(const std::vector<std::string>& list, const ChoiceTable& table,
                        std::string_view indexText);

}  // namespace zentavo
