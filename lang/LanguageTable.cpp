#include "lang/LanguageTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "app/Log.h"

const BuiltInText BUILT_IN_TEXTS[BUILT_IN_TEXT_COUNT] = {
    {u"LANG_NAME", u"English"},
    {u"HELP_FILE", u"english.chm"},
    {u"MENU_GAME", u"&Game"},
    {u"GAME_NEW", u"&New"},
    {u"GAME_BEGINNER", u"Beginner (5%)"},
    {u"GAME_INTERMEDIATE", u"Intermediate (10%)"},
    {u"GAME_EXPERT", u"Expert (15%)"},
    {u"GAME_SUBDIVISION_1", u"Subdivision 1"},
    {u"GAME_SUBDIVISION_2", u"Subdivision 2"},
    {u"GAME_SUBDIVISION_3", u"Subdivision 3"},
    {u"GAME_SUBDIVISION_4", u"Subdivision 4"},
    {u"GAME_TABLE", u"High scores..."},
    {u"GAME_EXIT", u"Exit"},
    {u"MENU_BOARD", u"&Board"},
    {u"MENU_TOOLS", u"&Tools"},
    {u"TOOLS_LANGUAGE", u"Language"},
    {u"TOOLS_MARKS", u"Marks (?)"},
    {u"TOOLS_OPTIONS", u"Options..."},
    {u"MENU_HELP", u"&Help"},
    {u"HELP_CONTENTS", u"Contents"},
    {u"HELP_ABOUT", u"About Quarvel"},
    {u"NONAME", u"Anonimous"},
    {u"DLG_ABOUT", u"About Quarvel"},
    {u"DLG_WINNER", u"Congratulation!\nPlease enter your name."},
    {u"DLG_OPTIONS", u"Options"},
    {u"DLG_OPTIONS_CONTROL", u"Control"},
    {u"DLG_OPTIONS_CONTROL_MODE", u"Rotation mode"},
    {u"DLG_OPTIONS_CONTROL_MODE_ALWAYS", u"Always"},
    {u"DLG_OPTIONS_BOARD", u"Board"},
    {u"DLG_OPTIONS_BOARD_NORMAL", u"Normal"},
    {u"DLG_OPTIONS_BOARD_SELECTED", u"Selected"},
    {u"DLG_OPTIONS_BOARD_OPENED", u"Opened"},
    {u"DLG_OPTIONS_BOARD_EXPLODED", u"Exploded"},
    {u"DLG_OPTIONS_BOARD_EDIT", u"Edit"},
    {u"DLG_OPTIONS_BACKGROUND", u"Background"},
    {u"DLG_OPTIONS_BACKGROUND_TEXTURE", u"Texture"},
    {u"BUTTON_OK", u"OK"},
    {u"BUTTON_CANCEL", u"Cancel"},
};

namespace {

constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// A key or text as Set would receive it: up to the first zero unit, since
// both are handed on as zero-terminated strings.
std::u16string Piece(const char16_t* begin, const char16_t* end) {
    return std::u16string(begin, std::find(begin, end, u'\0'));
}

// Reads a whole regular file; 0 when it cannot be opened or is no regular file
// (a folder or a pipe named *.lang must not block or fail strangely), -1 when
// the buffer cannot be had. On 1, units holds size / 2 units and a zero.
int ReadUnits(const char* path, std::unique_ptr<char16_t[]>* units, std::size_t* count) {
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return 0;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        close(descriptor);
        return 0;
    }
    std::size_t n = static_cast<std::size_t>(status.st_size) / 2;
    units->reset(new (std::nothrow) char16_t[n + 1]);
    if (!*units) {
        close(descriptor);
        return -1;
    }
    char* bytes = reinterpret_cast<char*>(units->get());
    std::size_t wanted = n * 2;
    std::size_t got = 0;
    while (got < wanted) {
        ssize_t step = read(descriptor, bytes + got, wanted - got);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            break;
        }
        got += static_cast<std::size_t>(step);
    }
    close(descriptor);
    // A file that shrank while being read keeps what was there.
    n = got / 2;
    (*units)[n] = 0;
    *count = n;
    return 1;
}

// The scanning rules of a language file, applied to units[1..n) into target.
void Scan(const char16_t* units, std::size_t n, std::map<std::u16string, std::u16string>* target) {
    std::size_t p = 1;
    while (p < n) {
        char16_t c = units[p];
        if (c == u';') {
            while (p < n && !IsLineEnd(units[p])) {
                ++p;
            }
            while (p < n && IsLineEnd(units[p])) {
                ++p;
            }
            continue;
        }
        if (IsLineEnd(c)) {
            while (p < n && IsLineEnd(units[p])) {
                ++p;
            }
            continue;
        }

        std::size_t keyStart = p;
        while (p < n && units[p] != u' ') {
            ++p;
        }
        std::size_t keyEnd = p;
        if (p < n) {
            ++p;
        }

        // Compared one at a time: the first character that breaks the pattern
        // starts the next line as it stands, it is not consumed.
        bool matched = true;
        for (char16_t expected : {u'=', u' ', u'"'}) {
            if (p >= n || units[p] != expected) {
                matched = false;
                break;
            }
            ++p;
        }
        if (!matched) {
            continue;
        }

        std::size_t textStart = p;
        while (p < n && units[p] != u'"') {
            ++p;
        }
        std::size_t textEnd = p;
        if (p < n) {
            ++p;
        }
        while (p < n && !IsLineEnd(units[p])) {
            ++p;
        }
        while (p < n && IsLineEnd(units[p])) {
            ++p;
        }

        (*target)[Piece(units + keyStart, units + keyEnd)] =
            Piece(units + textStart, units + textEnd);
    }
}

}  // namespace

void LanguageTable::Set(const char16_t* key, const char16_t* text) {
    entries.insert_or_assign(std::u16string(key), std::u16string(text));
}

const char16_t* LanguageTable::Lookup(const char16_t* key) const {
    auto found = entries.find(key);
    return found != entries.end() ? found->second.c_str() : key;
}

void LanguageTable::SetDefaults() {
    entries.clear();
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        Set(entry.key, entry.text);
    }
}

int LanguageTable::LoadFile(const char* path) {
    std::unique_ptr<char16_t[]> units;
    std::size_t n = 0;
    int read = ReadUnits(path, &units, &n);
    if (read < 0) {
        LogLine("ERROR 0005: Can not allocate memory");
        return 0;
    }
    if (read == 0 || units[0] != BYTE_ORDER_MARK) {
        return 0;
    }
    // The file goes into a copy that replaces the table only once every entry
    // is in, so running out of memory half-way leaves the table as it was.
    try {
        std::map<std::u16string, std::u16string> loaded = entries;
        Scan(units.get(), n, &loaded);
        entries.swap(loaded);
    } catch (const std::bad_alloc&) {
        LogLine("ERROR 0005: Can not allocate memory");
        return 0;
    }
    return 1;
}
