#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/FileLock.h"
#include "base/RegularFile.h"

// The files the program writes (the settings, the log, their ".new" and
// ".lock" companions, and any record added later) live in folders that other
// programs can write too. A link planted in place of one would send the
// program's bytes wherever it points, and a folder in its place would stop
// every save without a word. So these files are never reached through a link:
// whatever stands at their path that is not a regular file (or, for a leftover
// companion, not one of this user's) is refused and left as it is.

// What stands at a path the program writes, looked at without following a link.
enum class WrittenPathState {
    Missing,      // nothing: free to create
    OwnFile,      // a regular file of this user
    OthersFile,   // a regular file of another user
    Refused,      // a link, a folder, a pipe, a device
    Unreachable,  // the folder cannot be looked into
};
WrittenPathState InspectWrittenPath(const std::string& path);

// Opens a file the program writes without following a link; -1 when it
// cannot be opened, with *refused set when that is because something other
// than a regular file stands there. flags are those of open(2); O_CREAT is
// never given here (see CreateExclusive).
int OpenWrittenFile(const std::string& path, int flags, bool* refused);

// Creates path afresh (O_CREAT | O_EXCL | O_NOFOLLOW) for writing. A regular
// file of this user left there (a companion of a run that ended early) is
// removed first; anything else there refuses the creation (*refused set).
int CreateExclusive(const std::string& path, bool* refused);

// Reading one goes through RegularFile::Open with RegularFile::Links::Refuse.

// Writes count bytes at the descriptor's position, through interruptions.
bool WriteAll(int descriptor, const void* bytes, std::size_t count);

// What came of writing a file under a name of its own.
enum class NewFileOutcome {
    Written,    // the file stands whole under the name
    NameTaken,  // something already stood there: it was left as it was
    Failed,     // the folder or the disk refused (nothing is left behind)
};

// Writes a file under a name no file has yet, for records that are written
// once and never replaced (a game's replay). The bytes go into a companion
// created afresh (nothing found at a companion's name is removed), are
// flushed to the disk and only then take the name, and only while it is free:
// two writers that pick one name never overwrite each other, and a crash
// leaves the whole file or none under the name.
NewFileOutcome WriteNewFile(const std::string& path, const void* bytes, std::size_t count);

// For tests, to play a file system that lacks the calls WriteNewFile takes a
// name with (vboxsf and some FUSE mounts have neither a rename that refuses a
// taken name nor hard links): stand-ins shaped like link(2), setting errno on
// -1. nullptr puts the kernel's call back.
using NameCall = int (*)(const char* from, const char* to);
void SetNameCallsForTest(NameCall renameKeepingTaken, NameCall link);
// The name a companion of WriteNewFile was to take, empty when name is none:
// a writer that ended during its write leaves its companion behind.
std::string NewFileCompanionTarget(const std::string& name);

// The one way a whole file the program writes is replaced: under an exclusive
// lock on "<path>.lock", the new content goes into "<path>.new" (created
// exclusively, a leftover of this user removed first), is flushed to the disk
// and renamed over the file, so a crash at any moment leaves the old or the
// new file whole, and two instances never interleave. The lock is held from
// construction to destruction, so what is read under it and what is written
// belong together. A link or a folder at the path is left alone.
class FileReplacement {
  public:
    explicit FileReplacement(std::string path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the lock could not be taken (its path refused, or a folder
    // that takes no new file); the replacement may still be tried.
    bool Locked() const { return lock.Held(); }

    // Replaces the file with these bytes. False, with the file left as it
    // was, when the file or a companion is refused or the disk fails.
    bool Commit(const void* bytes, std::size_t count);
    bool Commit(const std::string& bytes) { return Commit(bytes.data(), bytes.size()); }

    // The path found refused (a link, a folder, another's leftover) by the
    // lock or the last Commit, else empty: for the caller to log.
    const std::string& RefusedPath() const { return refusedPath; }

    const std::string& Path() const { return path; }

  private:
    std::string path;
    FileLock lock;
    std::string refusedPath;
};
