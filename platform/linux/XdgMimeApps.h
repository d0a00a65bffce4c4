// Which desktop applications open which MIME types, read from the freedesktop.org files
// themselves (mimeapps.list and the installed .desktop entries), so the answer needs neither
// xdg-utils nor a running desktop session.
#pragma once

#include <string>
#include <vector>

namespace zentavo {

struct XdgLocations {
    std::string configHome;               // $XDG_CONFIG_HOME, ~/.config
    std::vector<std::string> configDirs;  // $XDG_CONFIG_DIRS, /etc/xdg
    std::string dataHome;                 // $XDG_DATA_HOME, ~/.local/share
    std::vector<std::string> dataDirs;    // $XDG_DATA_DIRS, /usr/local/share:/usr/share
    std::vector<std::string> desktops;    // $XDG_CURRENT_DESKTOP, lower-cased: "gnome"
};

// The locations the environment names, with the XDG base directory defaults for unset ones.
XdgLocations XdgLocationsFromEnvironment();

// Whether an installed application handles one of mimeTypes (a type and its aliases): a default
// or added association, or an entry that lists the type, and no removed association hiding it.
bool HasApplicationFor(const std::vector<std::string>& mimeTypes, const XdgLocations& where);

}  // namespace zentavo
