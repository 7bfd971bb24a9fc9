#pragma once

// Every numbered line of the log, with its text: the one place a code is
// written. 0001 to 0020 are the program's fixed set; the codes from 0021 on
// are the board subsystem's own refusals and the start-up's:
//
//   0021  a 65th (or later) object file: the library holds 64, the file is left out
//   0022  a build asked for a division outside 0 to 3
//   0023  the object's name does not fit the 31 characters of the board name
//   0024  more than 65,536 points (vertex ids are 16-bit)
//   0025  more than 65,535 cells in the division (cell indices are 16-bit)
//   0026  a face names a point that is not in the point list
//   0027  a face with an unusable normal: a corner that is not a finite
//         position, a zero-length edge among its first three corners, or three
//         collinear first corners
//   0028  a cell with more than 15 neighbours
//   0029  no memory for the new cells or vertex positions
//   0030  no display to open the window on
//   0031  the program's objects could not be made
//   0032  a link, a folder or another user's file stands where the program
//         writes a file (the settings, the log, their companions) or where it
//         reads one of its own records (a kept replay): left alone
//   0033  the settings file is larger than any the program writes: read once,
//         and changes are added at its end rather than rewriting it
//   0034  the object files beside the program and the player's hold more than
//         the library reads at start: the file is left out
//   0035  the help reader could not be confined by the kernel (no system
//         call filter): it runs with the program's rights
//   0036  statistics lines that cannot be read (kept as they stand)
//   0037  a statistics file larger than the program ever writes (left alone)
//   0038  a statistics file that cannot be read or is of a later version
//   0039  the statistics file could not be written
//   0040  a replay file could not be read (missing, not a plain file, too large)
//   0041  a file opened as a replay does not begin as one
//   0042  a replay file of a version this program does not know
//   0043  a damaged replay file: cut short, counts beyond its bytes, times going
//         back, values no game gives
//   0044  a replay file names a cell its board does not have
//   0045  the replay's board is not in the library, or no longer has the cells
//         the replay was played on
//   0046  a replay file could not be written
inline constexpr const char* LOG_NO_TOOLBAR = "ERROR 0001: cannot create toolbar";
inline constexpr const char* LOG_NO_LANGUAGE_MEMORY =
    "ERROR 0004: Can not allocate memory LANG_DATA";
inline constexpr const char* LOG_NO_TEXT_MEMORY = "ERROR 0005: Can not allocate memory";
inline constexpr const char* LOG_CANNOT_LOAD_OBJECT = "ERROR 0006: Cannot load object";
inline constexpr const char* LOG_OBJECT_LIST_EMPTY = "ERROR 0007: Object list empty";
inline constexpr const char* LOG_BUILD_NO_OBJECTS = "ERROR 0008: Object list empty";
inline constexpr const char* LOG_BUILD_BAD_INDEX = "ERROR 0009: Number of object is very large";
inline constexpr const char* LOG_NO_POINT_DECODER = "ERROR 000A: Absent decoder for points";
inline constexpr const char* LOG_NO_FACE_DECODER = "ERROR 000B: Absent decoder for faces";
inline constexpr const char* LOG_POINT_SIZE = "ERROR 000C: Incorrect size of compressed points";
inline constexpr const char* LOG_FACE_SIZE[4] = {"ERROR 000D: Incorrect size of compressed faces",
                                                 "ERROR 000E: Incorrect size of compressed faces",
                                                 "ERROR 000F: Incorrect size of compressed faces",
                                                 "ERROR 0010: Incorrect size of compressed faces"};
inline constexpr const char* LOG_POINT_MEMORY = "ERROR 0011: Cannot allocate memory for points";
inline constexpr const char* LOG_FACE_MEMORY[4] = {
    "ERROR 0012: Cannot allocate memory for faces", "ERROR 0013: Cannot allocate memory for faces",
    "ERROR 0014: Cannot allocate memory for faces", "ERROR 0015: Cannot allocate memory for faces"};
// The major version the program was built for goes in place of %d.
inline constexpr const char* LOG_SOUND_VERSION = "ERROR 0016: SDL_mixer version %d was not loaded";
inline constexpr const char* LOG_NO_REBAR = "ERROR 0017: Could not create rebar";
inline constexpr const char* LOG_CHOOSE_PIXEL_FORMAT = "ERROR 0018: ChoosePixelFormat failed";
inline constexpr const char* LOG_SET_PIXEL_FORMAT = "ERROR 0019: SetPixelFormat failed";
inline constexpr const char* LOG_TEXTURE_MEMORY = "ERROR 0020: Cannot allocate memory for texture";
inline constexpr const char* LOG_LIBRARY_FULL = "ERROR 0021: Too many objects, file left out";
inline constexpr const char* LOG_BAD_DIVISION = "ERROR 0022: Incorrect number of division";
inline constexpr const char* LOG_NAME_TOO_LONG = "ERROR 0023: Object name is too long";
inline constexpr const char* LOG_TOO_MANY_POINTS = "ERROR 0024: Too many points";
inline constexpr const char* LOG_TOO_MANY_CELLS = "ERROR 0025: Too many faces";
inline constexpr const char* LOG_MISSING_POINT = "ERROR 0026: Face refers to a missing point";
inline constexpr const char* LOG_DEGENERATE_FACE = "ERROR 0027: Degenerate face";
inline constexpr const char* LOG_TOO_MANY_NEIGHBOURS = "ERROR 0028: Too many neighbours for a face";
inline constexpr const char* LOG_CELL_MEMORY = "ERROR 0029: Cannot allocate memory for cells";
inline constexpr const char* LOG_NO_DISPLAY = "ERROR 0030: No display to open the window on";
inline constexpr const char* LOG_CANNOT_CREATE_OBJECTS =
    "ERROR 0031: Cannot create the program's objects";
// The path goes in place of %s.
inline constexpr const char* LOG_REFUSED_PATH =
    "ERROR 0032: Not a plain file of this user, left alone: %s";
inline constexpr const char* LOG_SETTINGS_TOO_LARGE =
    "ERROR 0033: Settings file too large, read once and added to at its end";
inline constexpr const char* LOG_OBJECT_BUDGET =
    "ERROR 0034: Object files too large in all, file left out";
inline constexpr const char* LOG_HELP_READER_UNCONFINED =
    "ERROR 0035: Help reader runs without a system call filter";
// The statistics file (beside the player's data): lines that do not read as
// records are kept as they stand and logged once a run; a file far larger
// than the program writes, one it cannot read or one of a later version is
// left alone, and the games of this run are not added to it.
inline constexpr const char* LOG_STATISTICS_LINES =
    "ERROR 0036: Statistics file has %u lines that cannot be read, kept as they stand";
inline constexpr const char* LOG_STATISTICS_TOO_LARGE =
    "ERROR 0037: Statistics file too large, left alone";
inline constexpr const char* LOG_STATISTICS_UNREADABLE =
    "ERROR 0038: Statistics file cannot be read or is of a later version, left alone";
inline constexpr const char* LOG_STATISTICS_NOT_WRITTEN =
    "ERROR 0039: Statistics file could not be written";
// Replays: the file's path goes in place of %s (the board's name for 0045).
inline constexpr const char* LOG_REPLAY_UNREADABLE = "ERROR 0040: Cannot read replay file: %s";
inline constexpr const char* LOG_REPLAY_NOT_REPLAY = "ERROR 0041: Not a replay file: %s";
inline constexpr const char* LOG_REPLAY_VERSION = "ERROR 0042: Unknown version of replay file: %s";
inline constexpr const char* LOG_REPLAY_DAMAGED = "ERROR 0043: Damaged replay file: %s";
inline constexpr const char* LOG_REPLAY_BEYOND_BOARD =
    "ERROR 0044: Replay file names a cell beyond its board: %s";
inline constexpr const char* LOG_REPLAY_NO_BOARD = "ERROR 0045: No board for the replay: %s";
inline constexpr const char* LOG_REPLAY_NOT_SAVED = "ERROR 0046: Cannot write replay file: %s";
