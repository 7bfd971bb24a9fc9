#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "QtPrinters.h"
#include "platform/HelpViewer.h"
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
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));

    ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));
    EXPECT_EQ(Title(browser), QStringLiteral("Second page"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Back home")));
    EXPECT_TRUE(ShowsDot(browser)) << "the picture of the second page did not load";

    ASSERT_TRUE(FollowLink(browser, QStringLiteral("../about.html")));
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));

    // A link to a page the file lacks keeps the page that is shown.
    ASSERT_TRUE(FollowLink(browser, QStringLiteral("missing.html")));
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Second")));
}

TEST_F(HelpViewerTest, KeysGoBackAndForwardAndEscapeCloses) {
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    QTextBrowser* browser = HelpViewerBrowser();
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(FollowLink(browser, QStringLiteral("sub/second.html")));
    ASSERT_EQ(Title(browser), QStringLiteral("Second page"));

    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Title(browser), QStringLiteral("First page"));
    QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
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
    QTextBrowser* first = HelpViewerBrowser();
    ASSERT_TRUE(FollowLink(first, QStringLiteral("sub/second.html")));
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
    EXPECT_EQ(Title(first), QStringLiteral("First page"));

    ASSERT_TRUE(ShowHelpTopic(u"other.chm"));
    EXPECT_EQ(HelpViewerBrowser(), first);
    EXPECT_EQ(Title(first), QStringLiteral("Other help"));
    EXPECT_TRUE(first->toPlainText().contains(QStringLiteral("Another file")));
    EXPECT_FALSE(first->isBackwardAvailable())
        << "pages of the previous file stayed in the history";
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

    struct Case {
        std::u16string file;
        const char* topic;
    };
    const Case cases[] = {
        {u"", "/about.html"},
        {u"missing.chm", "/about.html"},
        {u"../test.chm", "/about.html"},
        {u"..", "/about.html"},
        {u"sub/test.chm", "/about.html"},
        {u"sub\\test.chm", "/about.html"},
        {std::u16string(u"test.chm\0x", 10), "/about.html"},
        {u"empty.chm", "/about.html"},
        {u"junk.chm", "/about.html"},
        {u"folder.chm", "/about.html"},
        {u"test.chm", "/nothere.html"},
        {u"test.chm", "/sub/"},
        {u"test.chm", "http://example.com/about.html"},
        {u"test.chm", "file:///etc/hostname"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ShowHelpTopic(c.file, c.topic))
            << QString::fromStdU16String(c.file).toStdString() << " " << c.topic;
        EXPECT_EQ(HelpViewerBrowser(), nullptr) << "a window opened for a failed topic";
    }

    // A failure leaves an open help window as it was.
    ASSERT_TRUE(ShowHelpTopic(u"test.chm", "/sub/second.html"));
    QTextBrowser* browser = HelpViewerBrowser();
    for (const Case& c : cases) {
        EXPECT_FALSE(ShowHelpTopic(c.file, c.topic));
    }
    EXPECT_EQ(HelpViewerBrowser(), browser);
    EXPECT_EQ(Title(browser), QStringLiteral("Second page"));
    EXPECT_TRUE(browser->window()->isVisible());
}

TEST_F(HelpViewerTest, OpenHelpDoesNotKeepTheProgramRunning) {
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_TRUE(ShowHelpTopic(u"test.chm"));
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
