#include "base/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Relative paths in these variables are invalid and ignored, as the base
// directory rules ask.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

std::string BaseFolder(const char* variable, const char* underHome) {
    std::string folder = AbsoluteVariable(variable);
    if (folder.empty()) {
        std::string home = AbsoluteVariable("HOME");
        if (home.empty()) {
            return {};
        }
        folder = home + "/" + underHome;
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/quarvel";
}

}  // namespace

std::string UserDataFolder(const char* kind) {
    std::string folder = BaseFolder("XDG_DATA_HOME", ".local/share");
    return folder.empty() ? folder : folder + "/" + kind;
}

// mkdir -p, with the base directory rules' private mode for what it makes.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> DataFolders(const char* kind) {
    std::vector<std::string> folders{kind};
    std::string own = UserDataFolder(kind);
    if (!own.empty()) {
        folders.push_back(own);
    }
    return folders;
}

std::string UserStateFolder() {
    return BaseFolder("XDG_STATE_HOME", ".local/state");
}

bool IsInstalledFolder(const std::string& dataFolder) {
    std::string marker = dataFolder + "/" + INSTALLED_MARKER;
    return access(marker.c_str(), F_OK) == 0;
}

std::string LogFilePath(bool installed) {
    if (!installed) {
        return "quarvel.log";
    }
    std::string folder = UserStateFolder();
    if (folder.empty() || !MakeFolders(folder)) {
        return {};
    }
    return folder + "/quarvel.log";
}
