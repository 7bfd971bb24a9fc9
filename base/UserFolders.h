#pragma once

#include <string>
#include <vector>

// Where the program looks for data and keeps its log, beyond the folder it
// was installed or built into. The folders follow the XDG base directories.

// $XDG_DATA_HOME/quarvel/<kind> (by default ~/.local/share/quarvel/<kind>)
// for "objects", "locale" or "texture": a player's own boards, languages and
// pictures. Empty when no absolute home or data folder is named.
std::string UserDataFolder(const char* kind);

// The folders of one kind of data in the order they are read: the program's
// own (relative to the current directory, which start-up makes the program's
// data folder), then the user's, when there is one.
std::vector<std::string> DataFolders(const char* kind);

// Makes a folder and those above it (mkdir -p) with the private mode the base
// directory rules ask for; true when it stands as a folder afterwards.
bool MakeFolders(const std::string& path);

// $XDG_STATE_HOME/quarvel (by default ~/.local/state/quarvel). Empty when no
// absolute home or state folder is named.
std::string UserStateFolder();

// The file the install lays in the program's data folder: an installed copy
// keeps its log in the user's state folder and never writes into its tree.
inline constexpr const char* INSTALLED_MARKER = "quarvel.installed";

bool IsInstalledFolder(const std::string& dataFolder);

// The log file: quarvel.log beside the program (the current directory) for a
// copy that is not installed; for an installed one, in the user's state
// folder, which is made when missing. Empty when that folder cannot be made:
// the log then lives in memory only.
std::string LogFilePath(bool installed);
