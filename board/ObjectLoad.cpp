#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FileName.h"
#include "base/UserFolders.h"
#include "board/ObjectLibrary.h"

ObjectLibrary* theLibrary = nullptr;

namespace {

std::string FoldedName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

// Letters of either case side by side, as a player reads a list; names that
// differ only in case keep a fixed order.
bool BeforeByName(const std::string& a, const std::string& b) {
    const std::string foldedA = FoldedName(a);
    const std::string foldedB = FoldedName(b);
    return foldedA != foldedB ? foldedA < foldedB : a < b;
}

std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return ".";
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

}  // namespace

ObjectLibrary::ObjectLibrary(BoardUser* boardUser) : user(boardUser) {
    Load();
    if (user != nullptr) {
        user->BoardReady(&board);
    }
}

ObjectLibrary::~ObjectLibrary() {
    if (user != nullptr) {
        user->BoardGone(&board);
    }
    Release();
}

void ObjectLibrary::Load() {
    Release();
    current = 0;
    budgetLeft = OBJECT_READ_BUDGET;
    // The program's own boards first, then the player's; the one limit of
    // the library counts both. The directory lists its files in an order of
    // its own (on ext4 it looks random), and the Board menu shows the objects
    // in library order: each folder's files are read sorted by name, so the
    // menu keeps one order everywhere.
    for (std::string folder : DataFolders("objects")) {
        if (folder.front() != '/') {
            folder = CurrentDirectory() + "/" + folder;
        }
        folder += "/";
        std::vector<std::string> names;
        if (DIR* search = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(search)) {
                if (HasExtension(entry->d_name, ".qvm")) {
                    names.emplace_back(entry->d_name);
                }
            }
            closedir(search);
        }
        std::sort(names.begin(), names.end(), BeforeByName);
        for (const std::string& name : names) {
            ReadObject((folder + name).c_str());
        }
    }
    board.animation = ANIM_NORMAL;
}

void ObjectLibrary::Release() {
    board.cells.clear();
    board.cells.shrink_to_fit();
    board.vertices.clear();
    board.vertices.shrink_to_fit();
    board.cellCount = 0;
    board.geometryStamp = 0;
    board.name = nullptr;
    for (auto& object : objects) {
        object.reset();
    }
    objectCount = 0;
    prepared = PreparedBuild();
}
