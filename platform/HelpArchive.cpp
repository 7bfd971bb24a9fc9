#include "platform/HelpArchive.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "base/ByteOrder.h"
#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/RegularFile.h"
#include "platform/HelpFileCheck.h"
#include "platform/HelpReader.h"

namespace {

// The whole file is looked through before the library gets it.
constexpr std::uint64_t MAX_HELP_FILE_SIZE = 64u << 20;

const QString HELP_SCHEME = QStringLiteral("chm");

using Clock = std::chrono::steady_clock;

// The path inside the help file that a URL names, or nothing when the URL
// points anywhere else (the file system, the network).
std::optional<QByteArray> ArchivePath(const QUrl& url) {
    if (url.scheme() != HELP_SCHEME) {
        return std::nullopt;
    }
    QByteArray path = url.path(QUrl::FullyDecoded).toUtf8();
    if (!path.startsWith('/') || path.size() > static_cast<qsizetype>(MAX_HELP_PATH_LENGTH) ||
        path.contains('\0')) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

bool IsHelpAddress(const QUrl& url) {
    return ArchivePath(url).has_value();
}

QUrl HelpRoot() {
    QUrl root;
    root.setScheme(HELP_SCHEME);
    root.setPath(QStringLiteral("/"));
    return root;
}

HelpArchive::HelpArchive(const QByteArray& fileName, std::chrono::milliseconds answerLimit)
    : answerTime(answerLimit), context(std::make_unique<QObject>()) {
    RegularFile checked;
    if (checked.Open(fileName.constData(), MAX_HELP_FILE_SIZE) != FileStatus::Read ||
        !IsUsableHelpFile(checked)) {
        return;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    const pid_t game = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // The reader goes with the game, however the game ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != game) {
            _exit(0);
        }
        ServeHelpFile(checked.Descriptor(), ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return;
    }
    socket = ends[0];
    reader = child;
}

HelpArchive::~HelpArchive() {
    Stop();
}

bool HelpArchive::TakeGreeting(std::uint8_t greeting) {
    if ((greeting & READER_UNCONFINED) != 0) {
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) {
            LogLine(LOG_HELP_READER_UNCONFINED);
        }
    }
    if ((greeting & ~(READER_OPENED | READER_UNCONFINED)) != 0 || (greeting & READER_OPENED) == 0) {
        Stop();
        return false;
    }
    greeted = true;
    return true;
}

bool HelpArchive::Greeted(Clock::time_point deadline) {
    if (greeted) {
        return true;
    }
    std::uint8_t greeting = 0;
    return Receive(&greeting, 1, deadline) && TakeGreeting(greeting);
}

bool HelpArchive::Contains(const QUrl& url) {
    std::optional<QByteArray> path = ArchivePath(url);
    const Clock::time_point deadline = Clock::now() + answerTime;
    return path && Greeted(deadline) &&
           Ask(static_cast<std::uint8_t>(HelpRequest::Holds), *path, deadline);
}

std::optional<QByteArray> HelpArchive::Read(const QUrl& url) {
    std::optional<QByteArray> path = ArchivePath(url);
    const Clock::time_point deadline = Clock::now() + answerTime;
    if (!path || !Greeted(deadline) ||
        !Ask(static_cast<std::uint8_t>(HelpRequest::Read), *path, deadline)) {
        return std::nullopt;
    }
    std::uint8_t bytes[8];
    if (!Receive(bytes, sizeof bytes, deadline)) {
        return std::nullopt;
    }
    const std::uint64_t length = LittleEndian64(bytes);
    if (length == 0 || length > MAX_HELP_OBJECT_SIZE) {
        Stop();
        return std::nullopt;
    }
    QByteArray content(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (!Receive(content.data(), content.size(), deadline)) {
        return std::nullopt;
    }
    return content;
}

void HelpArchive::Fetch(const QUrl& url, FetchDone done) {
    std::optional<QByteArray> path = ArchivePath(url);
    if (!path || !IsOpen()) {
        const HelpAnswer answer = path ? HelpAnswer::Failed : HelpAnswer::Absent;
        QMetaObject::invokeMethod(
            context.get(), [done, answer] { done(answer, QByteArray()); }, Qt::QueuedConnection);
        return;
    }
    if (notifier == nullptr) {
        notifier = new QSocketNotifier(socket, QSocketNotifier::Read, context.get());
        QObject::connect(notifier, &QSocketNotifier::activated, context.get(),
                         [this] { TakeIncoming(); });
        patience = new QTimer(context.get());
        patience->setSingleShot(true);
        QObject::connect(patience, &QTimer::timeout, context.get(), [this] { FailAll(); });
    }
    std::uint8_t header[5] = {static_cast<std::uint8_t>(HelpRequest::Read)};
    StoreLittleEndian(static_cast<std::uint64_t>(path->size()), header + 1, 4);
    QByteArray request(reinterpret_cast<const char*>(header), sizeof header);
    request.append(*path);
    pending.push_back({*path, std::move(done)});
    // A request is a few hundred bytes: one the socket cannot take at once
    // means a reader that stopped reading long ago.
    const char* at = request.constData();
    std::size_t left = static_cast<std::size_t>(request.size());
    while (left > 0) {
        ssize_t sent = send(socket, at, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            FailAll();
            return;
        }
        at += sent;
        left -= static_cast<std::size_t>(sent);
    }
    if (!patience->isActive()) {
        patience->start(answerTime);
    }
}

void HelpArchive::TakeIncoming() {
    bool ended = false;
    for (;;) {
        char chunk[65536];
        ssize_t got = recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        if (got <= 0) {
            ended = true;
            break;
        }
        incoming.append(chunk, got);
        if (static_cast<std::uint64_t>(incoming.size()) > MAX_HELP_OBJECT_SIZE + 16) {
            FailAll();
            return;
        }
    }
    bool progressed = false;
    for (;;) {
        if (!greeted) {
            if (incoming.isEmpty()) {
                break;
            }
            const auto greeting = static_cast<std::uint8_t>(incoming[0]);
            incoming.remove(0, 1);
            if (!TakeGreeting(greeting)) {
                // The library could not make sense of the file: it holds
                // nothing to show.
                while (!pending.empty()) {
                    Answer(HelpAnswer::Absent, QByteArray());
                }
                return;
            }
            continue;
        }
        if (incoming.isEmpty()) {
            break;
        }
        if (pending.empty()) {
            FailAll();  // an answer nobody asked for
            return;
        }
        const auto found = static_cast<std::uint8_t>(incoming[0]);
        if (found == 0) {
            incoming.remove(0, 1);
            Answer(HelpAnswer::Absent, QByteArray());
            progressed = true;
            continue;
        }
        if (found != 1) {
            FailAll();
            return;
        }
        if (incoming.size() < 9) {
            break;
        }
        const std::uint64_t length =
            LittleEndian64(reinterpret_cast<const std::uint8_t*>(incoming.constData() + 1));
        if (length == 0 || length > MAX_HELP_OBJECT_SIZE) {
            FailAll();
            return;
        }
        const auto whole = static_cast<qsizetype>(9 + length);
        if (incoming.size() < whole) {
            break;
        }
        QByteArray content = incoming.mid(9, static_cast<qsizetype>(length));
        incoming.remove(0, whole);
        Answer(HelpAnswer::Found, content);
        progressed = true;
    }
    if (ended) {
        FailAll();
        return;
    }
    if (progressed && patience != nullptr) {
        if (pending.empty()) {
            patience->stop();
        } else {
            patience->start(answerTime);
        }
    }
}

void HelpArchive::Answer(HelpAnswer answer, const QByteArray& content) {
    FetchDone done = std::move(pending.front().done);
    pending.pop_front();
    QMetaObject::invokeMethod(
        context.get(), [done, answer, content] { done(answer, content); }, Qt::QueuedConnection);
}

void HelpArchive::FailAll() {
    Stop();
    while (!pending.empty()) {
        Answer(HelpAnswer::Failed, QByteArray());
    }
}

bool HelpArchive::Ask(std::uint8_t kind, const QByteArray& path, Clock::time_point deadline) {
    if (!IsOpen()) {
        return false;
    }
    std::uint8_t header[5] = {kind};
    StoreLittleEndian(static_cast<std::uint64_t>(path.size()), header + 1, 4);
    QByteArray request(reinterpret_cast<const char*>(header), sizeof header);
    request.append(path);
    if (!SendWhole(socket, request.constData(), static_cast<std::size_t>(request.size()))) {
        Stop();
        return false;
    }
    std::uint8_t found = 0;
    if (!Receive(&found, 1, deadline)) {
        return false;
    }
    if (found > 1) {
        Stop();
        return false;
    }
    return found == 1;
}

bool HelpArchive::Receive(void* bytes, std::size_t count, Clock::time_point deadline) {
    char* at = static_cast<char*>(bytes);
    while (count > 0 && IsOpen()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd waiting{socket, POLLIN, 0};
        int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        ssize_t got = recv(socket, at, count, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        at += got;
        count -= static_cast<std::size_t>(got);
    }
    if (count > 0) {
        Stop();
        return false;
    }
    return true;
}

void HelpArchive::Stop() {
    if (patience != nullptr) {
        patience->stop();
    }
    if (notifier != nullptr) {
        // Off before its descriptor is closed; gone later, as this may run
        // from its own signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    incoming.clear();
    if (reader > 0) {
        kill(reader, SIGKILL);
        while (waitpid(reader, nullptr, 0) < 0 && errno == EINTR) {
        }
        reader = 0;
    }
    if (socket >= 0) {
        close(socket);
        socket = -1;
    }
}
