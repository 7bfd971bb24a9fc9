#include "platform/HelpReader.h"

#include <chm_lib.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/ByteOrder.h"

static_assert(MAX_HELP_PATH_LENGTH == CHM_MAX_PATHLEN);

namespace {

int serving = -1;

[[noreturn]] void Finish() {
    // No exit handlers: they belong to the game this process was forked from.
    _exit(0);
}

void Send(const void* bytes, std::size_t count) {
    if (!SendWhole(serving, bytes, count)) {
        Finish();
    }
}

void Receive(void* bytes, std::size_t count) {
    char* at = static_cast<char*>(bytes);
    while (count > 0) {
        ssize_t got = recv(serving, at, count, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            Finish();
        }
        at += got;
        count -= static_cast<std::size_t>(got);
    }
}

void SendByte(std::uint8_t value) {
    Send(&value, 1);
}

void SendLength(std::uint64_t length) {
    std::uint8_t bytes[8];
    StoreLittleEndian(length, bytes, sizeof bytes);
    Send(bytes, sizeof bytes);
}

// Every signal at its default and none blocked: the handlers the game was
// forked with would act on the game's behalf (its signal pipe, its exit).
void ResetSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            ::signal(signal, SIG_DFL);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void CloseRange(unsigned first, unsigned last) {
    if (first > last) {
        return;
    }
#ifdef SYS_close_range
    if (syscall(SYS_close_range, first, last, 0) == 0) {
        return;
    }
#endif
    rlimit limit{};
    unsigned top = 1u << 16;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        top = static_cast<unsigned>(std::min<rlim_t>(limit.rlim_cur, 1u << 20));
    }
    for (unsigned descriptor = first; descriptor <= last && descriptor < top; ++descriptor) {
        ::close(static_cast<int>(descriptor));
    }
}

// The game's X connection, its signal pipe, its log and its standard streams
// all go: only the two given stay open.
void CloseAllBut(int one, int other) {
    const auto low = static_cast<unsigned>(std::min(one, other));
    const auto high = static_cast<unsigned>(std::max(one, other));
    if (low > 0) {
        CloseRange(0, low - 1);
    }
    CloseRange(low + 1, high - 1);
    CloseRange(high + 1, ~0u);
}

#if defined(__x86_64__)
constexpr std::uint32_t FILTER_ARCH = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t FILTER_ARCH = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t FILTER_ARCH = 0;
#endif

// What the library and the allocator need to read an open file and answer;
// any other call fails with EPERM (a call that is refused, not a process
// killed for something the C library does on its own).
constexpr long ALLOWED_CALLS[] = {
    SYS_read,         SYS_pread64, SYS_readv,       SYS_lseek,         SYS_recvfrom,
    SYS_recvmsg,      SYS_mmap,    SYS_munmap,      SYS_mremap,        SYS_mprotect,
    SYS_brk,          SYS_madvise, SYS_futex,       SYS_exit,          SYS_exit_group,
    SYS_rt_sigreturn, SYS_close,   SYS_fstat,       SYS_clock_gettime, SYS_restart_syscall,
    SYS_getpid,       SYS_gettid,  SYS_sched_yield,
};
// Calls that write, allowed on the socket only.
constexpr long SOCKET_CALLS[] = {SYS_write, SYS_sendto, SYS_sendmsg, SYS_writev};

// A seccomp filter that leaves the reader what it has open: false when the
// kernel (or the machine) takes none.
bool Confine(int socket) {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || FILTER_ARCH == 0) {
        return false;
    }
    constexpr std::uint32_t ALLOW = SECCOMP_RET_ALLOW;
    constexpr std::uint32_t REFUSE = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    auto statement = [](std::uint16_t code, std::uint32_t k) { return sock_filter{code, 0, 0, k}; };
    auto jump = [](std::uint16_t code, std::uint32_t k, std::uint8_t yes, std::uint8_t no) {
        return sock_filter{code, yes, no, k};
    };
    std::vector<sock_filter> program;
    // Another system call table (32-bit calls on a 64-bit kernel) would give
    // the numbers other meanings: it ends the process.
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, FILTER_ARCH, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
    program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));  // the x32 calls
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
#endif
    for (long call : SOCKET_CALLS) {
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 4));
        // The low half of the first argument, on these little-endian machines.
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
        program.push_back(
            jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(socket), 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, ALLOW));
        program.push_back(statement(BPF_RET | BPF_K, REFUSE));
    }
    for (long call : ALLOWED_CALLS) {
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, ALLOW));
    }
    program.push_back(statement(BPF_RET | BPF_K, REFUSE));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

bool Find(chmFile* file, const std::string& path, chmUnitInfo& unit) {
    return chm_resolve_object(file, path.c_str(), &unit) == CHM_RESOLVE_SUCCESS &&
           unit.length != 0 && unit.length <= MAX_HELP_OBJECT_SIZE;
}

void Answer(chmFile* file, HelpRequest kind, const std::string& path) {
    chmUnitInfo unit{};
    if (!Find(file, path, unit)) {
        SendByte(0);
        return;
    }
    if (kind == HelpRequest::Holds) {
        SendByte(1);
        return;
    }
    std::vector<unsigned char> content;
    try {
        content.resize(static_cast<std::size_t>(unit.length));
    } catch (const std::bad_alloc&) {
        SendByte(0);
        return;
    }
    LONGINT64 got =
        chm_retrieve_object(file, &unit, content.data(), 0, static_cast<LONGINT64>(unit.length));
    if (got != static_cast<LONGINT64>(unit.length)) {
        SendByte(0);
        return;
    }
    SendByte(1);
    SendLength(unit.length);
    Send(content.data(), content.size());
}

}  // namespace

bool SendWhole(int socket, const void* bytes, std::size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t sent = send(socket, at, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        at += sent;
        count -= static_cast<std::size_t>(sent);
    }
    return true;
}

void ServeHelpFile(int fileDescriptor, int socket) {
    serving = socket;
    ResetSignals();
    // A signal to the game's process group (a terminal's) is no longer the
    // reader's, nor one to the reader's group the game's.
    setsid();
    CloseAllBut(fileDescriptor, socket);
    // chmlib opens by name; this name is the very file the game checked. Its
    // own descriptor of it is all the reader keeps besides the socket.
    const std::string name = "/proc/self/fd/" + std::to_string(fileDescriptor);
    chmFile* file = chm_open(name.c_str());
    ::close(fileDescriptor);
    const bool confined = Confine(socket);
    SendByte(static_cast<std::uint8_t>((file != nullptr ? READER_OPENED : 0) |
                                       (confined ? 0 : READER_UNCONFINED)));
    if (file == nullptr) {
        Finish();
    }
    for (;;) {
        std::uint8_t header[5];
        Receive(header, sizeof header);
        const auto kind = static_cast<HelpRequest>(header[0]);
        const std::uint32_t length = LittleEndian32(header + 1);
        if ((kind != HelpRequest::Holds && kind != HelpRequest::Read) ||
            length > MAX_HELP_PATH_LENGTH) {
            Finish();
        }
        std::string path(length, '\0');
        Receive(path.data(), length);
        if (path.find('\0') != std::string::npos) {
            Finish();
        }
        Answer(file, kind, path);
    }
}
