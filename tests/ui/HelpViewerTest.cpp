#include <chm_lib.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "platform/HelpArchive.h"
#include "platform/HelpFileCheck.h"
#include "platform/HelpViewer.h"
#include "support/LogScope.h"
#include "support/PipeWatch.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

const QRgb DOT_COLOUR = qRgb(255, 0, 255);

std::string DotPicture() {
    QImage dot(40, 40, QImage::Format_RGB32);
    dot.fill(DOT_COLOUR);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Compiles the given files into <into>/<name> with the help compiler.
testing::AssertionResult CompileHelp(const fs::path& work, const fs::path& into,
                                     const std::string& name,
                                     const std::map<std::string, std::string>& files) {
    fs::create_directories(work);
    std::string project =
        "[OPTIONS]\nCompiled file=" + name + "\nDefault topic=about.html\n\n[FILES]\n";
    for (const auto& [path, content] : files) {
        fs::create_directories((work / path).parent_path());
        WriteWholeFile((work / path).string(), content);
        project += path + "\n";
    }
    WriteWholeFile((work / "help.hhp").string(), project);
    QProcess compiler;
    compiler.setWorkingDirectory(QString::fromStdString(work.string()));
    compiler.start(QStringLiteral(QUARVEL_CHMCMD), {QStringLiteral("help.hhp")});
    if (!compiler.waitForFinished(60000) || compiler.exitStatus() != QProcess::NormalExit ||
        compiler.exitCode() != 0) {
        return testing::AssertionFailure()
               << QUARVEL_CHMCMD << " failed: " << compiler.readAllStandardError().toStdString();
    }
    std::error_code error;
    if (fs::file_size(work / name, error) == 0 || error) {
        return testing::AssertionFailure() << "no help file was written";
    }
    fs::create_directories(into);
    fs::copy_file(work / name, into / name, fs::copy_options::overwrite_existing);
    return testing::AssertionSuccess();
}

// Where a link with this target sits on the browser's viewport.
std::optional<QPoint> LinkAt(QTextBrowser* browser, const QString& href) {
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            QTextFragment fragment = part.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(browser->document());
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                return browser->cursorRect(cursor).center();
            }
        }
    }
    return std::nullopt;
}

testing::AssertionResult FollowLink(QTextBrowser* browser, const QString& href) {
    std::optional<QPoint> at = LinkAt(browser, href);
    if (!at) {
        return testing::AssertionFailure() << "no link to " << href.toStdString() << " on the page";
    }
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, *at);
    return testing::AssertionSuccess();
}

bool ShowsDot(QTextBrowser* browser) {
    QImage shot = browser->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == DOT_COLOUR) {
                return true;
            }
        }
    }
    return false;
}

// The help window never waits for the file's reader: this lets the event loop
// run until every page and picture asked for has come (or the reader was
// given up on).
testing::AssertionResult Settled() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HelpViewerWaiting()) {
        if (std::chrono::steady_clock::now() > until) {
            return testing::AssertionFailure() << "the help window is still waiting";
        }
        QTest::qWait(5);
    }
    QCoreApplication::processEvents();
    return testing::AssertionSuccess();
}

// The help readers this process has started and not yet reaped.
std::vector<pid_t> Readers() {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == getpid() && state != 'Z') {
            found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
    }
    return found;
}

// One line of /proc/<process>/status, after its name and tab.
std::string StatusLine(pid_t process, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return line.substr(line.find_first_not_of(" \t", field.size() + 1));
        }
    }
    return "";
}

bool Gone(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return !stat || close == std::string::npos || line[close + 2] == 'Z';
}

// Two pages that link each other, one in a subfolder with a picture from
// another, laid out as locale/test.chm under a folder that is the current
// directory while the test runs.
class HelpViewerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CompileHelp(folder.Path() / "source", folder.Path() / "locale", "test.chm",
                                {{"about.html",
                                  "<html><head><title>First page</title></head><body>"
                                  "<p><a href=\"sub/second.html\">Second</a></p>"
                                  "<p><a href=\"missing.html\">Nowhere</a></p></body></html>"},
                                 {"sub/second.html",
                                  "<html><head><title>Second page</title></head><body>"
                                  "<p><img src=\"../img/dot.png\" width=\"40\" height=\"40\"></p>"
                                  "<p><a href=\"../about.html\">Back home</a></p></body></html>"},
                                 {"img/dot.png", DotPicture()}}));
        previous = fs::current_path();
        fs::current_path(folder.Path());
    }

    void TearDown() override {
        CloseHelpViewer();
        fs::current_path(previous);
    }

    static QString Title(QTextBrowser* browser) { return browser->window()->windowTitle(); }

    TemporaryFolder folder;
    fs::path previous;
};

TEST_F(HelpViewerTest, ShowsTheTopicAndFollowsLinksInsideTheFile) {
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));

    ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));

    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("Second page"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Back home")));
    EXPECT_TRUE(ShowsDot(browser)) << "the picture of the second page did not load";

    ASSERT_TRUE(FollowLink(browser, QStringLiteral("../about.html")));

    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));

    // A link to a page the file lacks keeps the page that is shown.
    ASSERT_TRUE(FollowLink(browser, QStringLiteral("missing.html")));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Second")));
}

// chmlib opens the file by name itself; a pipe named like a help file must
// not freeze the game.
TEST_F(HelpViewerTest, APipeNamedLikeAHelpFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo("locale/pipe.chm", 0600), 0);
    bool shown = true;
    EXPECT_TRUE(ReturnsWithoutWaitingOn("locale/pipe.chm", [&] {
        shown = ShowHelpTopic(u"pipe.chm");
    })) << "the help viewer waited on a pipe";
    EXPECT_FALSE(shown);
    EXPECT_EQ(HelpViewerBrowser(), nullptr);
}

TEST_F(HelpViewerTest, KeysGoBackAndForwardAndEscapeCloses) {
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Title(browser), QStringLiteral("Second page"));

    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));
    QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("Second page"));

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HelpViewerTest, TopicsAreTakenFromTheRootOfTheFile) {
    struct Case {
        const char* topic;
        const char* title;
        bool hasDot;
    };
    const Case cases[] = {
        {"/about.html", "First page", false},
        {"about.html", "First page", false},
        {"/sub/second.html", "Second page", true},
        {"sub/second.html#top", "Second page", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ShowHelpTopic(u"test.chm", c.topic)) << c.topic;
        ASSERT_TRUE(Settled());
        QTextBrowser* browser = HelpViewerBrowser();
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
        EXPECT_EQ(Title(browser), QString::fromUtf8(c.title)) << c.topic;
        EXPECT_EQ(ShowsDot(browser), c.hasDot) << c.topic;
    }
}

TEST_F(HelpViewerTest, OneWindowIsReusedAndShowsTheNewFileEvenOnTheSameTopic) {
    ASSERT_TRUE(CompileHelp(folder.Path() / "other", folder.Path() / "locale", "other.chm",
                            {{"about.html",
                              "<html><head><title>Other help</title></head><body>"
                              "<p>Another file</p></body></html>"}}));
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    QTextBrowser* first = HelpViewerBrowser();
    ASSERT_TRUE(FollowLink(first, QStringLiteral("sub/second.html")));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(first), QStringLiteral("First page"));

    ASSERT_TRUE(ShowHelpTopic(u"other.chm"));

    ASSERT_TRUE(Settled());
    EXPECT_EQ(HelpViewerBrowser(), first);
    EXPECT_EQ(Title(first), QStringLiteral("Other help"));
    EXPECT_TRUE(first->toPlainText().contains(QStringLiteral("Another file")));
    EXPECT_FALSE(first->isBackwardAvailable())
        << "pages of the previous file stayed in the history";
}

// Qt's time to lay out tables inside tables doubles with each level; a page
// that nests too deep is shown as its text, and the window comes up at once.
TEST_F(HelpViewerTest, APageNestedTooDeepIsShownAsItsText) {
    std::string cells;
    for (int level = 0; level < 14; ++level) {
        cells += "<table width=\"100%\"><tr><td width=\"50%\">level " + std::to_string(level);
    }
    ASSERT_TRUE(CompileHelp(folder.Path() / "deep", folder.Path() / "locale", "deep.chm",
                            {{"about.html", "<html><head><title>Deep page</title></head><body>" +
                                                cells + "deep inside</body></html>"}}));
    ASSERT_TRUE(ShowHelpTopic(u"deep.chm"));
    ASSERT_TRUE(Settled());
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
    EXPECT_EQ(Title(browser), QStringLiteral("Deep page"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("level 13")));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("deep inside")));
    EXPECT_TRUE(browser->document()->rootFrame()->childFrames().isEmpty());

    // A page that nests as the shipped ones do keeps its tables.
    ASSERT_TRUE(CompileHelp(folder.Path() / "table", folder.Path() / "locale", "table.chm",
                            {{"about.html",
                              "<html><head><title>Table page</title></head><body>"
                              "<table><tr><td><table><tr><td>inner</td></tr>"
                              "</table></td></tr></table></body></html>"}}));
    ASSERT_TRUE(ShowHelpTopic(u"table.chm"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Title(browser), QStringLiteral("Table page"));
    EXPECT_FALSE(browser->document()->rootFrame()->childFrames().isEmpty());
}

TEST_F(HelpViewerTest, RefusesUnsafeNamesMissingFilesAndMissingTopics) {
    // Real help files just outside the locale folder and below it, so that a
    // refusal cannot come from the file simply being absent.
    fs::copy_file(folder.Path() / "locale" / "test.chm", folder.Path() / "test.chm");
    fs::create_directories(folder.Path() / "locale" / "sub");
    fs::copy_file(folder.Path() / "locale" / "test.chm",
                  folder.Path() / "locale" / "sub" / "test.chm");
    WriteWholeFile((folder.Path() / "locale" / "empty.chm").string(), "");
    WriteWholeFile((folder.Path() / "locale" / "junk.chm").string(), "ITSF not really a help file");
    fs::create_directories(folder.Path() / "locale" / "folder.chm");

    // What the game can tell by itself is refused at once; whether the file
    // holds the topic only its reader can say, and that answer comes later.
    struct Case {
        std::u16string file;
        const char* topic;
        bool refusedAtOnce;
    };
    const Case cases[] = {
        {u"", "/about.html", true},
        {u"missing.chm", "/about.html", true},
        {u"../test.chm", "/about.html", true},
        {u"..", "/about.html", true},
        {u"sub/test.chm", "/about.html", true},
        {u"sub\\test.chm", "/about.html", true},
        {std::u16string(u"test.chm\0x", 10), "/about.html", true},
        {u"empty.chm", "/about.html", true},
        {u"junk.chm", "/about.html", true},
        {u"folder.chm", "/about.html", true},
        {u"test.chm", "/nothere.html", false},
        {u"test.chm", "/sub/", false},
        {u"test.chm", "http://example.com/about.html", true},
        {u"test.chm", "file:///etc/hostname", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowHelpTopic(c.file, c.topic), !c.refusedAtOnce)
            << QString::fromStdU16String(c.file).toStdString() << " " << c.topic;
        ASSERT_TRUE(Settled());
        EXPECT_EQ(HelpViewerBrowser(), nullptr) << "a window opened for a failed topic";
    }

    // A failure leaves an open help window as it was.
    ASSERT_TRUE(ShowHelpTopic(u"test.chm", "/sub/second.html"));
    ASSERT_TRUE(Settled());
    QTextBrowser* browser = HelpViewerBrowser();
    for (const Case& c : cases) {
        ShowHelpTopic(c.file, c.topic);
        ASSERT_TRUE(Settled());
    }
    EXPECT_EQ(HelpViewerBrowser(), browser);
    EXPECT_EQ(Title(browser), QStringLiteral("Second page"));
    EXPECT_TRUE(browser->window()->isVisible());
}

// Turns the directory's first pages into index pages, page i sending every
// lookup on to page next[i], and makes the first the root of the index.
void MakeIndexLoop(std::string& file, const std::vector<std::uint8_t>& next) {
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = value << 8 | static_cast<unsigned char>(file[at + i]);
        }
        return value;
    };
    auto setWord = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    const std::size_t directory = word(0x48);
    const std::size_t pageLength = word(directory + 0x10);
    const std::size_t firstPage = directory + word(directory + 0x08);
    ASSERT_LE(firstPage + next.size() * pageLength, file.size());
    for (std::size_t page = 0; page < next.size(); ++page) {
        const std::size_t at = firstPage + page * pageLength;
        // "PMGI", the free space at the end, then one entry: a name of one
        // letter and the page it leads to.
        const std::string entry = {'\x01', 'a', static_cast<char>(next[page])};
        file.replace(at, 4, "PMGI");
        setWord(at + 4, static_cast<std::uint32_t>(pageLength - 8 - entry.size()));
        file.replace(at + 8, entry.size(), entry);
    }
    setWord(directory + 0x1C, 0);
}

// A help file whose compression data or index is damaged is refused before
// the help library sees it: the library would divide by its window size (an
// arithmetic fault that ends the program), also when it could not read that
// data at all, use a decoder it failed to make, copy past its buffers, or
// look up a page for ever.
TEST_F(HelpViewerTest, DamagedCompressionDataOrIndexIsRefusedWithoutAFault) {
    const std::string good = ReadWholeFile((folder.Path() / "locale" / "test.chm").string());
    ASSERT_TRUE(IsUsableHelpData(reinterpret_cast<const std::uint8_t*>(good.data()), good.size()));
    // The control data: a length word, "LZXC", version, reset interval,
    // window size, windows per reset.
    const std::size_t control = good.find("LZXC");
    ASSERT_NE(control, std::string::npos);
    // The reset table, found as the library finds it: its place in the
    // uncompressed section, which starts where the file header says.
    std::size_t resetTable = 0;
    {
        const std::string path = (folder.Path() / "locale" / "test.chm").string();
        chmFile* file = chm_open(path.c_str());
        ASSERT_NE(file, nullptr);
        chmUnitInfo unit{};
        ASSERT_EQ(chm_resolve_object(file,
                                     "::DataSpace/Storage/MSCompressed/Transform/"
                                     "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/"
                                     "ResetTable",
                                     &unit),
                  CHM_RESOLVE_SUCCESS);
        chm_close(file);
        std::uint64_t dataOffset = 0;
        for (int i = 7; i >= 0; --i) {
            dataOffset = dataOffset << 8 | static_cast<unsigned char>(good[0x58 + i]);
        }
        resetTable = static_cast<std::size_t>(dataOffset + unit.start);
        ASSERT_LT(resetTable + 0x28, good.size());
    }
    auto setWord = [](std::string& text, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            text[at + i] = static_cast<char>(value >> (8 * i));
        }
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"window size 0", [&](std::string& t) { setWord(t, control + 12, 0); }},
        {"window size 1",
         [&](std::string& t) {
             setWord(t, control + 4, 1);
             setWord(t, control + 12, 1);
         }},
        {"window size that overflows when scaled",
         [&](std::string& t) {
             setWord(t, control + 4, 2);
             setWord(t, control + 12, 0x20000);
         }},
        {"no windows between resets", [&](std::string& t) { setWord(t, control + 16, 0); }},
        {"reset interval below half a window",
         [&](std::string& t) {
             setWord(t, control + 4, 1);
             setWord(t, control + 8, 1);
             setWord(t, control + 12, 4);
         }},
        {"reset table with blocks of length 0",
         [&](std::string& t) {
             setWord(t, resetTable + 0x20, 0);
             setWord(t, resetTable + 0x24, 0);
         }},
        {"window smaller than LZX has",
         [&](std::string& t) {
             setWord(t, control + 4, 1);
             setWord(t, control + 8, 0x100);
             setWord(t, control + 12, 0x100);
         }},
        {"window larger than LZX has",
         [&](std::string& t) {
             setWord(t, control + 4, 1);
             setWord(t, control + 8, 0x400000);
             setWord(t, control + 12, 0x400000);
         }},
        {"reset table with blocks longer than 32 bits count",
         [&](std::string& t) {
             setWord(t, resetTable + 0x20, 0x8000);
             setWord(t, resetTable + 0x24, 1);
         }},
        {"file cut inside the control data", [&](std::string& t) { t.resize(control + 8); }},
        // The library walks index pages until it reaches a listing page.
        {"index page that leads to itself", [&](std::string& t) { MakeIndexLoop(t, {0}); }},
        {"two index pages that lead to each other",
         [&](std::string& t) {
             MakeIndexLoop(t, {1, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(IsUsableHelpData(reinterpret_cast<const std::uint8_t*>(damaged.data()),
                                      damaged.size()));
        WriteWholeFile((folder.Path() / "locale" / "damaged.chm").string(), damaged);
        EXPECT_FALSE(ShowHelpTopic(u"damaged.chm"));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(HelpViewerBrowser(), nullptr);
    }
}

// The help library runs in a reader process of its own: whatever becomes of
// that process, the game goes on and the file reads as closed.
TEST_F(HelpViewerTest, AReaderThatDiesOrHangsLeavesTheFileClosed) {
    const QUrl about = HelpRoot().resolved(QUrl(QStringLiteral("about.html")));
    {
        HelpArchive archive(QByteArrayLiteral("locale/test.chm"));
        ASSERT_TRUE(archive.IsOpen());
        ASSERT_TRUE(archive.Read(about).has_value());
        ASSERT_EQ(kill(archive.ReaderProcess(), SIGKILL), 0);
        EXPECT_FALSE(archive.Read(about).has_value());
        EXPECT_FALSE(archive.IsOpen());
        EXPECT_FALSE(archive.Contains(about));
    }
    {
        HelpArchive archive(QByteArrayLiteral("locale/test.chm"), std::chrono::milliseconds(300));
        ASSERT_TRUE(archive.IsOpen());
        const pid_t reader = archive.ReaderProcess();
        ASSERT_EQ(kill(reader, SIGSTOP), 0);
        EXPECT_FALSE(archive.Contains(about));
        EXPECT_FALSE(archive.IsOpen());
        EXPECT_NE(kill(reader, 0), 0) << "the stuck reader was left behind";
    }
    // The help window opens the file afresh.
    EXPECT_TRUE(ShowHelpTopic(u"test.chm"));
}

// A reader that stops answering (stopped, or ended) never holds the game: the
// call that asks for a page comes straight back with the reader still as it
// was, and shortly after the window shows an empty page.
TEST_F(HelpViewerTest, AStoppedOrDeadReaderNeverHoldsTheWindowAndLeavesAnEmptyPage) {
    for (int signal : {SIGSTOP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
        ASSERT_TRUE(Settled());
        QTextBrowser* browser = HelpViewerBrowser();
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(Title(browser), QStringLiteral("First page"));
        const std::vector<pid_t> readers = Readers();
        ASSERT_EQ(readers.size(), 1u);
        ASSERT_EQ(kill(readers[0], signal), 0);

        // A page not read yet: only the reader can give it.
        ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));
        if (signal == SIGSTOP) {
            EXPECT_FALSE(Gone(readers[0])) << "the window waited for the stopped reader";
            EXPECT_TRUE(HelpViewerWaiting());
            EXPECT_EQ(Title(browser), QStringLiteral("First page"));
        }
        ASSERT_TRUE(Settled());
        EXPECT_TRUE(browser->toPlainText().isEmpty()) << browser->toPlainText().toStdString();
        EXPECT_TRUE(Gone(readers[0])) << "the reader was left behind";
        EXPECT_TRUE(Readers().empty());
        // Help opens afresh with a new reader.
        ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Title(browser), QStringLiteral("First page"));
        CloseHelpViewer();
    }
}

namespace {
int hangUpPipe = -1;
void CountHangUp(int) {
    const char byte = 'H';
    (void)!write(hangUpPipe, &byte, 1);
}
}  // namespace

// The reader holds nothing of the game's: only its socket and the help file
// are open, every signal is at its default, it is in a process group of its
// own, may gain no rights and runs under a system call filter. So a signal to
// it (a hang-up once ended the game through the handler the reader was forked
// with) ends the reader only, and the window goes on.
TEST_F(HelpViewerTest, TheReaderHoldsNothingOfTheGameAndItsSignalsStayItsOwn) {
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    hangUpPipe = ends[1];
    struct sigaction counting {
    }, before{};
    counting.sa_handler = CountHangUp;
    ASSERT_EQ(sigaction(SIGHUP, &counting, &before), 0);

    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    const std::vector<pid_t> readers = Readers();
    ASSERT_EQ(readers.size(), 1u);
    const pid_t reader = readers[0];

    std::vector<std::string> open;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(reader) + "/fd")) {
        open.push_back(fs::read_symlink(entry.path()).string());
    }
    std::sort(open.begin(), open.end());
    ASSERT_EQ(open.size(), 2u) << testing::PrintToString(open);
    EXPECT_EQ(fs::path(open[0]), fs::canonical(folder.Path() / "locale" / "test.chm"));
    EXPECT_EQ(open[1].rfind("socket:", 0), 0u) << open[1];
    // None of the ordinary signals is caught (the C library keeps two of its
    // own real-time ones, which no one else sends).
    EXPECT_EQ(std::stoull(StatusLine(reader, "SigCgt"), nullptr, 16) & 0xFFFFFFFFu, 0u);
    EXPECT_EQ(StatusLine(reader, "SigBlk"), "0000000000000000");
    EXPECT_EQ(StatusLine(reader, "NoNewPrivs"), "1");
    EXPECT_EQ(StatusLine(reader, "Seccomp"), "2");
    EXPECT_NE(getpgid(reader), getpgrp());

    ASSERT_EQ(kill(reader, SIGHUP), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Gone(reader) && std::chrono::steady_clock::now() < until) {
        QTest::qWait(5);
    }
    EXPECT_TRUE(Gone(reader));
    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), -1) << "the reader's hang-up reached the game's handler";
    ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    EXPECT_TRUE(browser->window()->isVisible());

    sigaction(SIGHUP, &before, nullptr);
    hangUpPipe = -1;
    close(ends[0]);
    close(ends[1]);
}

// Makes this process answer as a kernel without system call filters does:
// setting one fails (seccomp is missing, prctl does not know the option),
// everything else goes on.
bool ActAsAKernelWithoutFilters() {
    auto statement = [](std::uint16_t code, std::uint32_t k) { return sock_filter{code, 0, 0, k}; };
    auto jump = [](std::uint32_t k, std::uint8_t yes, std::uint8_t no) {
        return sock_filter{BPF_JMP | BPF_JEQ | BPF_K, yes, no, k};
    };
    constexpr std::uint32_t ALLOW = SECCOMP_RET_ALLOW;
    sock_filter program[] = {
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        jump(static_cast<std::uint32_t>(SYS_seccomp), 0, 1),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        jump(static_cast<std::uint32_t>(SYS_prctl), 0, 3),
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        jump(PR_SET_SECCOMP, 0, 1),
        statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        statement(BPF_RET | BPF_K, ALLOW),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

// Where the kernel takes no filter, the reader still reads, and the log says
// once a run that it runs without one.
TEST_F(HelpViewerTest, AReaderWithoutAFilterStillReadsAndIsLoggedOnce) {
    const QUrl about = HelpRoot().resolved(QUrl(QStringLiteral("about.html")));
    LogScope scope;
    enum Outcome { Read = 0, NoFilterRefused = 1, NotOpened = 2, NotRead = 3, LoggedOtherwise = 4 };
    const pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        // A run of its own, on a kernel like that: no test assertion here,
        // only the outcome as the exit status.
        int outcome = Read;
        if (!ActAsAKernelWithoutFilters()) {
            _exit(NoFilterRefused);
        }
        for (int opened = 0; opened < 2 && outcome == Read; ++opened) {
            HelpArchive archive(QByteArrayLiteral("locale/test.chm"));
            if (!archive.IsOpen()) {
                outcome = NotOpened;
            } else if (!archive.Read(about).has_value()) {
                outcome = NotRead;
            }
        }
        if (outcome == Read && scope.Count("ERROR 0035: Help reader runs without a system call "
                                           "filter") != 1) {
            outcome = LoggedOtherwise;
        }
        _exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFEXITED(status)) << "the run ended by signal " << WTERMSIG(status);
    const char* said[] = {"", "the kernel's answer could not be imitated",
                          "the file was not opened", "the page was not read",
                          "the unfiltered reader was not logged exactly once"};
    const int outcome = WEXITSTATUS(status);
    EXPECT_EQ(outcome, Read) << (outcome >= 0 && outcome < 5 ? said[outcome] : "?");
}

TEST_F(HelpViewerTest, OpenHelpDoesNotKeepTheProgramRunning) {
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Settled());
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    QApplication::exec();
    EXPECT_FALSE(timedOut) << "closing the last main window did not end the program";
    EXPECT_EQ(HelpViewerBrowser(), nullptr) << "the help window outlived the program";
}

}  // namespace
