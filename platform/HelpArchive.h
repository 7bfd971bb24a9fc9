#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

// Addresses of the pages, pictures and style sheets inside a help file:
// chm:/about.html, chm:/images/board.png.
QUrl HelpRoot();

// Whether a URL is an address inside a help file at all (not the network, not
// the file system, not too long).
bool IsHelpAddress(const QUrl& url);

// How long the reader of a help file may take over one answer (a 64 MB
// object is decoded well within it) before it is taken for stuck.
constexpr std::chrono::milliseconds HELP_ANSWER_TIME{3000};

// What became of an asked object.
enum class HelpAnswer {
    Found,   // the object, whole
    Absent,  // the file holds no such object (or a folder, or an empty one)
    Failed,  // the reader ended, hung or sent nonsense: the file is closed
};

// One compiled help file, opened for reading its objects by address. A file
// that is missing, not a regular file, too large or damaged in a way the
// help library is known to trip over (HelpFileCheck.h) is not opened. The
// library reads it in a process of its own (HelpReader.h); when that process
// fails, ends or takes longer than answerLimit, the file counts as closed from
// then on.
//
// Two ways to ask: Contains and Read wait for the answer (for tools and the
// fuzz targets); Fetch never waits, and calls back from the event loop (for
// the help window, which must never freeze the game). One archive uses one
// way only.
class HelpArchive {
  public:
    explicit HelpArchive(const QByteArray& fileName,
                         std::chrono::milliseconds answerLimit = HELP_ANSWER_TIME);
    ~HelpArchive();
    HelpArchive(const HelpArchive&) = delete;
    HelpArchive& operator=(const HelpArchive&) = delete;

    bool IsOpen() const { return reader > 0; }

    // Whether the file holds an object at a help address (see HelpRoot);
    // folders, empty objects and addresses of anything else count as absent.
    bool Contains(const QUrl& url);

    // The whole object at a help address, or nothing as for Contains or when
    // it cannot be read whole.
    std::optional<QByteArray> Read(const QUrl& url);

    // Asks for the object at a help address and returns at once; done is
    // called later from the event loop, never from inside this call, and
    // never once the archive is gone. Answers come in the order asked.
    using FetchDone = std::function<void(HelpAnswer, const QByteArray&)>;
    void Fetch(const QUrl& url, FetchDone done);

    // The reader process while the file is open, else 0.
    pid_t ReaderProcess() const { return reader; }

  private:
    struct Pending {
        QByteArray path;
        FetchDone done;
    };
    bool Greeted(std::chrono::steady_clock::time_point deadline);
    bool TakeGreeting(std::uint8_t greeting);
    bool Ask(std::uint8_t kind, const QByteArray& path,
             std::chrono::steady_clock::time_point deadline);
    bool Receive(void* bytes, std::size_t count, std::chrono::steady_clock::time_point deadline);
    void Stop();
    // The asynchronous side: what has come in is taken apart into answers.
    void TakeIncoming();
    void Answer(HelpAnswer answer, const QByteArray& content);
    void FailAll();

    std::chrono::milliseconds answerTime;
    int socket = -1;
    pid_t reader = 0;
    bool greeted = false;

    // Owns the notifier and the timer, and is the context of every queued
    // answer, so none is delivered once the archive is gone.
    std::unique_ptr<QObject> context;
    QSocketNotifier* notifier = nullptr;
    QTimer* patience = nullptr;
    std::deque<Pending> pending;
    QByteArray incoming;
};
