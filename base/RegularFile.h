#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What came of opening or reading a file.
enum class FileStatus {
    Read,        // open (or read whole)
    Missing,     // no such file
    CannotOpen,  // there but not readable
    NotRegular,  // a folder, a pipe, a device: never waited on
    TooLarge,    // larger than the reader allows
    NoMemory,    // no buffer for it
    Short,       // it ended (or failed) before its size was read
};

// A file kept open only when it is a regular file. The open never waits (a
// pipe or device under an expected name would otherwise hang the program),
// and the kind is judged on the opened descriptor, so nothing can be swapped
// in between the check and the reads.
class RegularFile {
  public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Read when the file is open and holds at most maxSize bytes. With
    // Links::Refuse a link at the path is NotRegular: the files the program
    // writes are never read through one (WrittenFile.h).
    enum class Links { Follow, Refuse };
    FileStatus Open(const char* path, std::uint64_t maxSize, Links links = Links::Follow);
    void Close();
    bool IsOpen() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }
    std::uint64_t Size() const { return size; }

    // Up to count bytes from the current position; fewer only at the end of
    // the file or on an error.
    std::size_t Read(void* destination, std::size_t count);
    bool ReadExactly(void* destination, std::size_t count) {
        return Read(destination, count) == count;
    }
    bool Seek(std::uint64_t offset);

  private:
    int descriptor = -1;
    std::uint64_t size = 0;
};

// The whole of a regular file of at most maxSize bytes. On Short, bytes holds
// what could be read.
FileStatus ReadWholeFile(const char* path, std::uint64_t maxSize, std::vector<std::uint8_t>& bytes);
