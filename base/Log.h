#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class FileReplacement;

// The program's plain-text log. Several instances may share one log: each
// line is added under a lock on the file beside it ("<log>.lock") at the end
// of the file as it is at that moment, so no instance erases the lines of
// another. The file is kept below its capacity: once it would reach it, the
// file is replaced (by rename, so there is never a moment with no log) by its
// newest whole lines, with room for many more, so the cost of a line never
// grows with the file. A log found larger at start is cut back so too.
class utlLog {
  public:
    explicit utlLog(const char* fileName);
    ~utlLog();
    utlLog(const utlLog&) = delete;
    utlLog& operator=(const utlLog&) = delete;

    int Load(const char* fileName);
    // A zeroed buffer of capacity + 1 bytes for the next message, or null.
    char* BeginLine(std::uint32_t capacity);
    // Appends the prepared line to the file: 1 when the file was written, 0
    // when it could not be (the lines stay in memory and go out with the next
    // successful write) or when there is no buffer.
    int WriteLine();

    // Where the time stamps come from: the local date and time. Tests put a
    // fixed clock here; the default reads the system clock.
    using LocalTimeSource = std::tm (*)();
    static LocalTimeSource localTime;
    static std::tm SystemLocalTime();

    // The file never reaches this many bytes.
    static constexpr std::uint32_t CAPACITY = 1u << 20;
    // What a cut keeps at most: a quarter of the capacity is left for new
    // lines before the next cut.
    static constexpr std::uint32_t KEPT_AFTER_CUT = CAPACITY / 4 * 3;

    std::string fileName;
    char prefix[32] = {};
    std::uint32_t prefixLength = 0;
    std::unique_ptr<char[]> lineText;
    std::uint32_t lineCapacity = 0;
    // The log as this instance knows it: what it found at start and the
    // lines it wrote since, within the capacity. It is what goes out again
    // when the file is gone.
    std::unique_ptr<char[]> content;
    std::uint32_t contentCapacity = 0;
    std::uint32_t contentLength = 0;
    // The last bytes of content that no write has put into the file yet (the
    // file could not be written); they go out with the next write.
    std::uint32_t unwrittenLength = 0;

  private:
    // Appends whole lines, first dropping the oldest whole lines of content
    // until they fit; false (nothing changed) when they never can.
    bool Append(const char* text, std::uint32_t length);
    // Puts the unwritten lines at the end of the file, cutting it first when
    // it would reach the capacity; under the replacement's lock.
    int WriteUnwritten(FileReplacement& replacement);
    // Replaces the file with its newest whole lines (at most keep bytes of
    // them) and then the unwritten lines.
    int CutAndWrite(FileReplacement& replacement, std::uint32_t keep);
    // Logs, once a run, a path found in place of the log or a companion.
    void ReportRefused();
    std::string refusedNow;
    std::vector<std::string> refusedReported;
};

extern utlLog* theLog;

// Writes one message through the log's usual calling pattern; does nothing
// while no log exists.
void LogLine(const char* message);

// A value from outside (a path, a name read from a file) as a log line may
// hold it: a control character (a line break that would start a line of its
// own) stands as '?'.
std::string LoggableText(const std::string& value);

// Logs, once for each path in a run, that a link, a folder or another user's
// file stands where the program writes a file, and that it was left alone.
void LogRefusedPath(const std::string& path);
