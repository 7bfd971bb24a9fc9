#include <dirent.h>
#include <unistd.h>

#include <string>

#include "board/ObjectLibrary.h"
#include "core/Game.h"

ObjectLibrary* theLibrary = nullptr;

namespace {

// The directory search of the object folder matches *.qvm the way the file
// system it came from did: without regard to case.
bool IsObjectFile(const char* name) {
    std::string text(name);
    if (text.size() < 4) {
        return false;
    }
    std::string tail = text.substr(text.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tail == ".qvm";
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

ObjectLibrary::ObjectLibrary() {
    Load();
    if (theGame != nullptr) {
        theGame->board = &board;
    }
}

ObjectLibrary::~ObjectLibrary() {
    if (theGame != nullptr && theGame->board == &board) {
        theGame->board = nullptr;
    }
    Release();
}

void ObjectLibrary::Load() {
    Release();
    current = 0;
    std::string folder = CurrentDirectory() + "/objects/";
    // Objects keep the order in which the directory lists them; the Board
    // menu shows them in that order.
    if (DIR* search = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(search)) {
            if (IsObjectFile(entry->d_name)) {
                ReadObject((folder + entry->d_name).c_str());
            }
        }
        closedir(search);
    }
    board.animation = ANIM_NORMAL;
}

void ObjectLibrary::Release() {
    board.cells.clear();
    board.cells.shrink_to_fit();
    board.vertices.clear();
    board.vertices.shrink_to_fit();
    board.cellCount = 0;
    board.name = nullptr;
    for (auto& object : objects) {
        object.reset();
    }
    objectCount = 0;
}
