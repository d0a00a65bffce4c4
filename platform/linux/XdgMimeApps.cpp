// The lookup of the freedesktop.org MIME applications rules, on the standard library alone.
#include "platform/linux/XdgMimeApps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "base/Text.h"

namespace zentavo {

namespace fs = std::filesystem;

namespace {

// An unset variable comes back empty, so callers apply their defaults to unset and empty ones
// alike.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty parts are dropped: "video/mp4;;video/ogg;" gives two parts, so a closing ';' adds no empty
// type or id, and a stray ':' in a search path adds no empty folder.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The '\r' goes too, so in a file with CRLF line ends a header still ends in ']'.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Group name -> key -> value of one key file; a key given twice keeps its first value.
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

// A file that is missing or cannot be opened gives an empty map; HasApplicationFor relies on this
// to try list paths without checking that they exist.
KeyFile ReadKeyFile(const fs::path& path) {
    KeyFile groups;
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        // Lines before the first group header and lines without '=' are skipped.
        if (group.empty() || equals == std::string::npos) continue;
        // Only the first '=' splits, so a value may hold more of them. emplace leaves an existing
        // key alone, which keeps the first value.
        groups[group].emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return groups;
}

struct DesktopEntry {
    std::set<std::string> mimeTypes;
};

// The installed entries by desktop id; an id found in an earlier folder hides later ones, and a
// hidden entry hides the id altogether.
std::map<std::string, DesktopEntry> InstalledEntries(const std::vector<fs::path>& folders) {
    std::map<std::string, DesktopEntry> entries;
    std::set<std::string> seen;
    for (const fs::path& folder : folders) {
        std::error_code error;
        // A folder that does not exist sets error, so the loop never starts and the folder counts
        // as empty instead of throwing.
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            error);
        for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(error)) continue;
            // The id is the path below the folder with '/' turned into '-': kde/player.desktop
            // becomes kde-player.desktop, the form the association lists use.
            std::string id = it->path().lexically_relative(folder).generic_string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The id is marked as seen before the file is read, so a hidden entry, or one without
            // a [Desktop Entry] group, still keeps out a later folder's entry of the same id.
            if (!seen.insert(id).second) continue;
            const KeyFile file = ReadKeyFile(it->path());
            const auto group = file.find("Desktop Entry");
            if (group == file.end()) continue;
            const auto& keys = group->second;
            const auto hidden = keys.find("Hidden");
            if (hidden != keys.end() && hidden->second == "true") continue;
            DesktopEntry entry;
            if (const auto types = keys.find("MimeType"); types != keys.end())
                for (const std::string& type : Split(types->second, ';'))
                    entry.mimeTypes.insert(type);
            entries.emplace(id, std::move(entry));
        }
    }
    return entries;
}

}  // namespace

XdgLocations XdgLocationsFromEnvironment() {
    XdgLocations where;
    const std::string home = Environment("HOME");
    where.configHome = Environment("XDG_CONFIG_HOME");
    if (where.configHome.empty()) where.configHome = home + "/.config";
    where.configDirs = Split(Environment("XDG_CONFIG_DIRS"), ':');
    if (where.configDirs.empty()) where.configDirs = {"/etc/xdg"};
    where.dataHome = Environment("XDG_DATA_HOME");
    if (where.dataHome.empty()) where.dataHome = home + "/.local/share";
    where.dataDirs = Split(Environment("XDG_DATA_DIRS"), ':');
    if (where.dataDirs.empty()) where.dataDirs = {"/usr/local/share", "/usr/share"};
    // "ubuntu:GNOME" gives "ubuntu", then "gnome"; HasApplicationFor builds names such as
    // gnome-mimeapps.list from them and keeps their order.
    for (const std::string& desktop : Split(Environment("XDG_CURRENT_DESKTOP"), ':'))
        where.desktops.push_back(AsciiLower(desktop));
    return where;
}

// Collects the installed entries, walks the association lists from most to least important, and
// falls back on the entries' own types at the end. It returns at the first match, so a removal
// counts only against what is looked at after it.
bool HasApplicationFor(const std::vector<std::string>& mimeTypes, const XdgLocations& where) {
    std::vector<fs::path> applicationFolders{fs::path(where.dataHome) / "applications"};
    for (const std::string& dir : where.dataDirs)
        applicationFolders.push_back(fs::path(dir) / "applications");
    const auto installed = InstalledEntries(applicationFolders);

    // The association lists, most important first: the desktop's own before the common one in
    // each folder, the user's folders before the system's.
    std::vector<fs::path> lists;
    std::vector<fs::path> listFolders{where.configHome};
    listFolders.insert(listFolders.end(), where.configDirs.begin(), where.configDirs.end());
    listFolders.insert(listFolders.end(), applicationFolders.begin(), applicationFolders.end());
    for (const fs::path& folder : listFolders) {
        for (const std::string& desktop : where.desktops)
            lists.push_back(folder / (desktop + "-mimeapps.list"));
        lists.push_back(folder / "mimeapps.list");
    }

    // A removal in a more important list hides what less important ones and the entries say.
    std::set<std::string> removed;
    // An id counts only when its entry is installed, so an association left by an uninstalled
    // program is passed over. removed is captured by reference and grows as the lists are read.
    const auto usable = [&](const std::string& id) {
        return installed.count(id) != 0 && removed.count(id) == 0;
    };
    for (const fs::path& list : lists) {
        const KeyFile file = ReadKeyFile(list);
        for (const char* group : {"Default Applications", "Added Associations"}) {
            const auto found = file.find(group);
            if (found == file.end()) continue;
            for (const std::string& type : mimeTypes) {
                const auto ids = found->second.find(type);
                if (ids == found->second.end()) continue;
                for (const std::string& id : Split(ids->second, ';'))
                    if (usable(id)) return true;
            }
        }
        // Read after this list's own defaults and additions, so it affects only later lists and
        // the entries below: once the user's list removes player.desktop, an /etc/xdg list that
        // adds it no longer counts.
        if (const auto found = file.find("Removed Associations"); found != file.end())
            for (const std::string& type : mimeTypes)
                if (const auto ids = found->second.find(type); ids != found->second.end())
                    for (const std::string& id : Split(ids->second, ';')) removed.insert(id);
    }
    // No list gave a usable application, so what the entries declare themselves decides, less the
    // ids removed by any list.
    for (const auto& [id, entry] : installed) {
        if (removed.count(id) != 0) continue;
        for (const std::string& type : mimeTypes)
            if (entry.mimeTypes.count(type) != 0) return true;
    }
    return false;
}

}  // namespace zentavo
