#pragma once

#include <cstddef>
#include <cstdint>

// The help library trusts what it reads, and a damaged help file has been
// seen to make it write past its buffers, use memory it freed, or loop for
// ever. So it only ever runs in a reader process of its own, one per opened
// file, that answers the help window over a socket: whatever the file does to
// the library, the game goes on, and the help window finds the file unreadable.
//
// The reader holds nothing of the game's: it keeps only its socket and the
// help file open, has every signal at its default (a signal to it ends it,
// never reaching the game through a handler it was forked with), leaves the
// game's process group, and may gain no rights. Where the kernel takes one, a
// system call filter then leaves it reading what it has open and writing its
// socket: no file opened, no process started, nothing sent elsewhere.
//
// The exchange, every number little-endian:
//   on start, the reader sends one byte: READER_OPENED when the library opened
//   the file, with READER_UNCONFINED added when the filter could not be set;
//   a request is its kind, the path's length (4 bytes) and the path;
//   the answer is one byte, 1 when the file holds a non-empty object at that
//   path of at most MAX_HELP_OBJECT_SIZE bytes, and for a read of one, the
//   length (8 bytes) and the bytes, else 0.

enum class HelpRequest : std::uint8_t { Holds = 'H', Read = 'R' };

inline constexpr std::uint8_t READER_OPENED = 1;
inline constexpr std::uint8_t READER_UNCONFINED = 2;

// Pages and images of a help file are small; a larger object means a damaged
// file, and is refused rather than allocated.
constexpr std::uint64_t MAX_HELP_OBJECT_SIZE = 64u << 20;

// The longest path a request may carry.
constexpr std::uint32_t MAX_HELP_PATH_LENGTH = 512;

// Sends all count bytes on a stream socket, through interruptions; false when
// the other end is gone. Never raises SIGPIPE. Both sides send with it.
bool SendWhole(int socket, const void* bytes, std::size_t count);

// The reader's side, in the child process right after the fork: the help file
// is open on fileDescriptor, the other end of the socket is the game. Sheds
// what the game holds (above), then answers until the game closes the socket
// or cannot be written to, and ends the process.
[[noreturn]] void ServeHelpFile(int fileDescriptor, int socket);
