/*
 * Holds the texts of one language as a map from key to text. SetDefaults fills it with the
 * built-in English, and LoadFile then lays a language file over that, so a key the file lacks
 * still has its English text. LoadFile reads the file into 16-bit units, checks the mark at its
 * start and lets Scan put the entries into a copy of the map. Lookup answers from the map and
 * gives back the key itself when there is no entry.
 */
#include "lang/LanguageTable.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"

namespace {

// The numbered places, %1 and up, are filled in by the code that shows the text, and a place may
// occur twice, as %2 does in HINT_PAIR_SAFE. A text added here becomes the default for other
// languages too, since their tables start from this list. No count family has a _FEW text here:
// looking one up returns the key, which CountedText takes as the sign to use _MANY.
constexpr BuiltInText TEXTS[] = {
    {u"LANG_NAME", u"English"},
    {u"HELP_FILE", u"english.chm"},
    {u"LANG_LOCALE", u"en"},
    {u"MENU_GAME", u"&Game"},
    {u"GAME_NEW", u"&New"},
    {u"GAME_RESET_VIEW", u"&Reset view"},
    {u"GAME_BEGINNER", u"&Beginner (5%)"},
    {u"GAME_INTERMEDIATE", u"&Intermediate (10%)"},
    {u"GAME_EXPERT", u"&Expert (15%)"},
    {u"GAME_SUBDIVISION_1", u"Subdivision &1"},
    {u"GAME_SUBDIVISION_2", u"Subdivision &2"},
    {u"GAME_SUBDIVISION_3", u"Subdivision &3"},
    {u"GAME_SUBDIVISION_4", u"Subdivision &4"},
    {u"GAME_TABLE", u"High s&cores..."},
    {u"GAME_EXIT", u"E&xit"},
    {u"MENU_BOARD", u"&Board"},
    {u"MENU_TOOLS", u"&Tools"},
    {u"TOOLS_LANGUAGE", u"&Language"},
    {u"TOOLS_MARKS", u"&Marks (?)"},
    {u"TOOLS_OPTIONS", u"&Options..."},
    {u"TOOLS_SOUND", u"&Sound"},
    {u"MENU_HELP", u"&Help"},
    {u"HELP_CONTENTS", u"&Contents"},
    {u"HELP_ABOUT", u"&About Quarvel"},
    {u"NONAME", u"Anonymous"},
    {u"DLG_ABOUT", u"About Quarvel"},
    {u"DLG_WINNER", u"Congratulations!\nPlease enter your &name."},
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
    {u"DLG_OPTIONS_BACKGROUND_TEXTURE", u"&Texture"},
    // Fair play: the rules of a deal, deals by number, hints.
    {u"GAME_HINT", u"&Hint"},
    {u"GAME_DEAL_NUMBER", u"Deal n&umber..."},
    {u"GAME_SAFE_START", u"&Safe start"},
    {u"GAME_NO_GUESS", u"No &guessing"},
    {u"DLG_DEAL_CURRENT", u"&Number of the game in play:"},
    {u"DLG_DEAL_TYPE", u"&Deal the game with this number:"},
    {u"DLG_DEAL_REFUSED", u"That is no deal number for this board."},
    {u"DLG_DEAL_NO_BEST_TIME", u"A game dealt by its number enters no best times."},
    {u"BEST_RULES", u"R&ules"},
    {u"RULES_CLASSIC", u"Classic"},
    {u"RULES_SAFE_START", u"Safe start"},
    {u"RULES_NO_GUESS", u"No guessing"},
    {u"MESSAGE_NO_GUESS_MISSED",
     u"No deal that needs no guess was found on this board within a second: this game is a safe "
     u"start."},
    {u"HINT_GUESS", u"No cell is certain from the numbers shown: the next move is a guess."},
    {u"HINT_TOO_LARGE",
     u"No certain move was found, but part of the board was too large to think through in full."},
    {u"HINT_NO_NUMBERS", u"No number is open yet: the first opening is a guess."},
    {u"HINT_FIRST_SAFE",
     u"Open any cell: under these rules the first one is safe and opens an area."},
    {u"HINT_GAME_OVER", u"The game is over: start a new one for hints."},
    {u"HINT_WRONG_FLAG", u"This flag is wrong."},
    {u"HINT_SATISFIED",
     u"This %1 already touches %2, so the other closed cells around it are safe."},
    {u"HINT_FULL", u"This %1 touches %2 and %3."},
    {u"HINT_PAIR_MINE",
     u"This %1 still needs %2, but the cells it shares with the %3 can hold only %4 of them: its "
     u"other closed cells are mines."},
    {u"HINT_PAIR_SAFE",
     u"The closed cells of this %1 all touch the %2 too, and both still need %3, so the other "
     u"closed cells of the %2 are safe."},
    {u"HINT_PIECE_SAFE",
     u"Every way of placing mines that fits the outlined numbers leaves this cell empty: it is "
     u"safe."},
    {u"HINT_PIECE_MINE",
     u"Every way of placing mines that fits the outlined numbers puts one here: it is a mine."},
    {u"HINT_COUNT_SAFE", u"%1 that fits the outlined numbers leaves this cell empty: it is safe."},
    {u"HINT_COUNT_MINE", u"%1 that fits the outlined numbers puts one here: it is a mine."},
    {u"HINT_REST_SAFE", u"The outlined numbers hold %1: every closed cell away from them is safe."},
    {u"HINT_REST_MINE",
     u"The outlined numbers cannot hold %1: every closed cell away from them is a mine."},
    {u"HINT_NO_BEST_TIME", u"(With a hint taken, this game enters no best times.)"},
    // The view, the keyboard and the dialogs.
    {u"GAME_PAUSE", u"&Pause"},
    {u"GAME_PAUSED_NOTE", u"Paused. Press P to play on."},
    {u"ASK_EXIT", u"A game is in play. Exit and lose it?"},
    {u"BUTTON_EXIT", u"E&xit"},
    {u"BUTTON_PLAY_ON", u"&Play on"},
    {u"BOARD_PLATONIC", u"&Platonic solids"},
    {u"BOARD_ARCHIMEDEAN", u"&Archimedean solids"},
    {u"BOARD_CATALAN", u"&Catalan solids"},
    {u"BOARD_PRISMS", u"P&risms and antiprisms"},
    {u"BOARD_SPHERES", u"&Spheres"},
    {u"BOARD_TORI", u"&Tori and frames"},
    {u"BOARD_OTHERS", u"&Others"},
    {u"DLG_WINNER_RESULT", u"%1 on %2"},
    {u"DLG_OPTIONS_EDIT_NORMAL", u"Edit &normal..."},
    {u"DLG_OPTIONS_EDIT_SELECTED", u"Edit &selected..."},
    {u"DLG_OPTIONS_EDIT_OPENED", u"Edit o&pened..."},
    {u"DLG_OPTIONS_EDIT_EXPLODED", u"Edit &exploded..."},
    {u"DLG_OPTIONS_DIM_FINISHED", u"Dim &finished numbers"},
    {u"BUTTON_DEFAULTS", u"&Defaults"},
    {u"HELP_TITLE", u"Quarvel Help"},
    // Replays.
    {u"GAME_WATCH_LAST", u"&Watch last game"},
    {u"GAME_REPLAY_SPEED", u"Replay spee&d"},
    {u"GAME_STOP_WATCHING", u"S&top watching"},
    {u"GAME_SAVE_REPLAY", u"Save &last game..."},
    {u"GAME_OPEN_REPLAY", u"&Open replay..."},
    {u"REPLAY_WATCHING", u"Watching a replay at %1× speed: S speeds it up, Esc stops it."},
    {u"REPLAY_ENDED", u"The replay is over. F2 starts a new game."},
    {u"REPLAY_NONE", u"No game has been played to its end yet."},
    {u"REPLAY_SAVED", u"The last game was saved as %1."},
    {u"REPLAY_FILE_TYPE", u"Quarvel replays"},
    {u"BUTTON_OK", u"&OK"},
    {u"BUTTON_CANCEL", u"&Cancel"},
    // Scores and statistics.
    {u"GAME_STATISTICS", u"St&atistics..."},
    {u"STATS_FILTER", u"&Show:"},
    {u"STATS_ALL_BOARDS", u"All boards"},
    {u"STATS_BOARD", u"Board"},
    {u"STATS_SUBDIVISION", u"Subdivision"},
    {u"STATS_LEVEL", u"Level"},
    {u"STATS_RULES", u"Rules"},
    {u"STATS_PLAYED", u"Played"},
    {u"STATS_WON", u"Won"},
    {u"STATS_WIN_SHARE", u"Won %"},
    {u"STATS_STREAK", u"Streak"},
    {u"STATS_LONGEST_STREAK", u"Longest streak"},
    {u"STATS_BEST_TIME", u"Best time"},
    {u"STATS_BEST_RATE", u"Best 3BV/s"},
    {u"STATS_AVERAGE_TIME", u"Average win"},
    {u"STATS_NONE", u"No game has been played yet."},
    {u"BUTTON_CLOSE", u"&Close"},
    {u"SCORE_TIME", u"Time:"},
    {u"SCORE_BOARD_VALUE", u"3BV:"},
    {u"SCORE_RATE", u"3BV/s:"},
    {u"SCORE_CLICKS", u"Clicks:"},
    {u"SCORE_EFFICIENCY", u"Efficiency:"},
    {u"SCORE_SECONDS", u"%1 s"},
    {u"SCORE_PERCENT", u"%1 %"},
    {u"MESSAGE_WON", u"Won in %1 s: 3BV %2, %3 3BV/s, %4, efficiency %5 %."},
    {u"DECIMAL_MARK", u"."},
    {u"BUTTON_RESET_STATISTICS", u"&Reset..."},
    {u"STATS_RESET_ASK", u"Forget the statistics of %1? This cannot be undone."},
    {u"STATS_RESET_ASK_ALL", u"Forget the statistics of every board? This cannot be undone."},
    {u"BUTTON_FORGET", u"&Forget"},
    // Counts with their words: a family's _ONE and _MANY texts (and _FEW
    // where a language has one), chosen by the count under PLURAL_RULE.
    {u"PLURAL_RULE", u"one"},
    {u"COUNT_FLAGS_ONE", u"%1 flag"},
    {u"COUNT_FLAGS_MANY", u"%1 flags"},
    {u"COUNT_CLOSED_CELLS_ONE", u"only %1 closed cell, so it is a mine"},
    {u"COUNT_CLOSED_CELLS_MANY", u"only %1 closed cells, so those are all mines"},
    {u"COUNT_MINES_NEEDED_ONE", u"%1 mine"},
    {u"COUNT_MINES_NEEDED_MANY", u"%1 mines"},
    {u"COUNT_MINES_LEFT_ONE", u"With %1 mine left, every way of placing it"},
    {u"COUNT_MINES_LEFT_MANY", u"With %1 mines left, every way of placing them"},
    {u"COUNT_ALL_MINES_LEFT_ONE", u"the %1 mine left"},
    {u"COUNT_ALL_MINES_LEFT_MANY", u"all %1 mines left"},
    {u"COUNT_CLICKS_ONE", u"%1 click"},
    {u"COUNT_CLICKS_MANY", u"%1 clicks"},
    {u"COUNT_SECONDS_ONE", u"%1 second"},
    {u"COUNT_SECONDS_MANY", u"%1 seconds"},
};

}  // namespace

// TEXTS is private to this source file; the span lets other code walk the list without knowing its
// length. The array lives as long as the program, so the span stays valid.
const std::span<const BuiltInText> BUILT_IN_TEXTS{TEXTS};

namespace {

// The mark as it reads when the file's units have the machine's own byte order. In the other order
// the first unit reads as 0xFFFE, and LoadFile refuses the file.
constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// A key or text as Set would receive it: up to the first zero unit, since
// both are handed on as zero-terminated strings.
std::u16string Piece(const char16_t* begin, const char16_t* end) {
    // When there is no zero unit, find returns end and the whole range is taken.
    return std::u16string(begin, std::find(begin, end, u'\0'));
}

// Far more than every text of the program in every form it is written.
constexpr std::uint64_t MAX_LANGUAGE_FILE_BYTES = 64u << 20;

// Reads a whole regular file; 0 when it cannot be opened or is no regular file
// (a folder or a pipe named *.lang must not block or fail strangely), -1 when
// the buffer cannot be had. On 1, units holds size / 2 units and a zero.
int ReadUnits(const char* path, std::unique_ptr<char16_t[]>* units, std::size_t* count) {
    RegularFile file;
    if (file.Open(path, MAX_LANGUAGE_FILE_BYTES) != FileStatus::Read) {
        return 0;
    }
    // An odd last byte is dropped: 7 bytes give 3 units.
    std::size_t n = static_cast<std::size_t>(file.Size()) / 2;
    // The extra unit is for the closing zero. It also means that an empty file still has a
    // units[0] to look at, which LoadFile relies on. With nothrow, a lack of memory gives a null
    // pointer and the result -1 instead of an exception.
    units->reset(new (std::nothrow) char16_t[n + 1]);
    if (!*units) {
        return -1;
    }
    // A file that shrank while being read keeps what was there.
    n = file.Read(units->get(), n * 2) / 2;
    (*units)[n] = 0;
    *count = n;
    return 1;
}

// The scanning rules of a language file, applied to units[1..n) into target.
void Scan(const char16_t* units, std::size_t n, std::map<std::u16string, std::u16string>* target) {
    // Unit 0 is the byte order mark, which LoadFile has already checked. With n at 0 or 1 the loop
    // does not run.
    std::size_t p = 1;
    while (p < n) {
        char16_t c = units[p];
        // A semicolon starts a comment only where an entry could start; inside a quoted text it is
        // an ordinary character.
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
        // Only a space ends the key, a line end does not: a line without a space runs on, and its
        // line end becomes part of a key that reaches into the next line.
        while (p < n && units[p] != u' ') {
            ++p;
        }
        std::size_t keyEnd = p;
        // At the end of the units there is no space to step over. Otherwise this step makes sure
        // that a round moves on by at least one unit even when the key is empty, so the outer loop
        // comes to an end.
        if (p < n) {
            ++p;
        }

        // Compared one at a time: the first character that breaks the pattern
        // starts the next line as it stands, it is not consumed.
        bool matched = true;
        for (char16_t expected : {u'=', u' ', u'"'}) {
            // With A =B = "x" the key A is given up at the B, where a space was expected. The next
            // round starts at that B and enters x under the key B.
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
        // Only a quote ends the text, so it may go over several lines, and it cannot hold a quote
        // itself, as there is no escape for one. If the closing quote is missing, the rest of the
        // file becomes the text.
        while (p < n && units[p] != u'"') {
            ++p;
        }
        std::size_t textEnd = p;
        if (p < n) {
            ++p;
        }
        // What follows the closing quote on its line is ignored.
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

// Both strings are copied, so the caller may free its own afterwards. Neither may be null. A key
// already present gets the new text.
void LanguageTable::Set(const char16_t* key, const char16_t* text) {
    entries.insert_or_assign(std::u16string(key), std::u16string(text));
}

const char16_t* LanguageTable::Lookup(const char16_t* key) const {
    auto found = entries.find(key);
    // The pointer belongs to the entry and holds only until that text is replaced or the table is
    // cleared or reloaded. For an unknown key the caller gets its own pointer back, which lives as
    // long as the caller's string does.
    return found != entries.end() ? found->second.c_str() : key;
}

void LanguageTable::SetDefaults() {
    // Entries from an earlier file must go as well, or keys unknown to the built-in list would
    // stay behind. Running out of memory in the loop throws with the table partly filled;
    // LanguageCatalog::AddFile catches that and drops the table.
    entries.clear();
    for (const BuiltInText& entry : BUILT_IN_TEXTS) {
        Set(entry.key, entry.text);
    }
}

// Returns 1 once the file has the mark and was scanned, even if no entry was found in it. A key
// that occurs twice in the file keeps its later text.
int LanguageTable::LoadFile(const char* path) {
    std::unique_ptr<char16_t[]> units;
    std::size_t n = 0;
    int read = ReadUnits(path, &units, &n);
    if (read < 0) {
        LogLine(LOG_NO_TEXT_MEMORY);
        return 0;
    }
    // The test of read has to come first, because units is null when it is 0. An empty file has a
    // zero in units[0] and is refused here too.
    if (read == 0 || units[0] != BYTE_ORDER_MARK) {
        return 0;
    }
    // The file goes into a copy that replaces the table only once every entry
    // is in, so running out of memory half-way leaves the table as it was.
    try {
        // Starting from the present entries keeps the texts that the file does not name.
        std::map<std::u16string, std::u16string> loaded = entries;
        Scan(units.get(), n, &loaded);
        // The swap needs no memory, so nothing can fail after the scan. The old entries are freed
        // with loaded at the end of the block, and pointers that Lookup gave out before die with
        // them.
        entries.swap(loaded);
    } catch (const std::bad_alloc&) {
        LogLine(LOG_NO_TEXT_MEMORY);
        return 0;
    }
    return 1;
}
