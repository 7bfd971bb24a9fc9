// Fuzz target for a compiled help file as Help -> Contents takes it: opened
// from locale/ beside the program and one topic shown in the help window,
// with every page, picture and style sheet read from the file. The first byte
// picks the topic; the rest is the file. Runs on Qt's offscreen platform.
//
// Properties besides the sanitizers: a window appears only for a topic that
// was asked for, the window's wait for the file's reader always ends, and a
// file refused at once leaves the window as it was.

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/HelpViewer.h"

namespace {

const char* const TOPICS[] = {
    "/about.html", "/play.html",    "/boards.html",    "/times.html",    "play.html",
    "/",           "/missing.html", "/about.html#top", "/../about.html", "/images/",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: Qt's exit routines would run after the help window's
    // statics are gone. It stays reachable, so it is no leak.
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
    EnterScratchFolder({"locale"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const char* topic = TOPICS[data[0] % (sizeof TOPICS / sizeof TOPICS[0])];
    if (!WriteScratchFile("locale/fuzz.chm", data + 1, size - 1)) {
        return 0;
    }
    QTextBrowser* before = HelpViewerBrowser();
    const QUrl shownBefore = before != nullptr ? before->source() : QUrl();

    bool asked = ShowHelpTopic(u"fuzz.chm", topic);
    // The reader answers or is given up on within its answer time, for the
    // topic and then for each picture and page it leads to.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (HelpViewerWaiting()) {
        FUZZ_CHECK(std::chrono::steady_clock::now() < until);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    QTextBrowser* browser = HelpViewerBrowser();
    if (asked) {
        FUZZ_CHECK(browser == before || before == nullptr);
        if (browser != nullptr) {
            // Reading the page's text walks the whole document the file gave.
            (void)browser->toPlainText();
        }
    } else {
        FUZZ_CHECK(browser == before);
        FUZZ_CHECK(browser == nullptr || browser->source() == shownBefore);
    }
    return 0;
}
