#include "platform/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/FileName.h"
#include "platform/HelpArchive.h"

namespace {

// Qt lays a table inside a table out again on every pass over the outer one,
// so the time doubles with each level: a damaged page whose cells never close
// nests a dozen deep and held the game for many seconds. The shipped pages
// nest three deep.
constexpr int MAX_PAGE_NESTING = 8;

// How deep the frames (tables, their cells) of a document nest, the root
// counting one. Without recursion: that is what a damaged page may defeat.
int FrameNesting(QTextFrame* root) {
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [frame, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (QTextFrame* child : frame->childFrames()) {
            pending.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

// A page as the browser is to show it: as it is, or, when it nests too deep
// to lay out in good time, its title and text alone.
QVariant ShowablePage(const QByteArray& page) {
    // Decoded as the browser decodes a page it is given as bytes.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(page);
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    QTextDocument parsed;
    parsed.setHtml(decoder(page));
    if (FrameNesting(parsed.rootFrame()) <= MAX_PAGE_NESTING) {
        return page;
    }
    return QStringLiteral(
               "<html><head><title>%1</title></head>"
               "<body><p style=\"white-space: pre-wrap\">%2</p></body></html>")
        .arg(parsed.metaInformation(QTextDocument::DocumentTitle).toHtmlEscaped(),
             parsed.toPlainText().toHtmlEscaped());
}

// A text browser whose every page, image and style sheet comes from one help
// file. Nothing outside that file is ever read; web and mail links are handed
// to the desktop. The file's reader is never waited on: a page or picture not
// yet at hand is asked for, and shown when its answer comes; a reader that
// ends or stops answering leaves an empty page.
class HelpBrowser : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

    // Shows the topic of a newly opened file, whose page (or the reader's
    // failure) has come already.
    void Open(std::unique_ptr<HelpArchive> opened, const QUrl& topic, HelpAnswer answer,
              const QByteArray& page) {
        archive = std::move(opened);
        known.clear();
        asked.clear();
        navigation.reset();
        known.insert(Key(topic), {answer, page});
        if (answer != HelpAnswer::Found) {
            ShowEmptyPage();
            clearHistory();
            return;
        }
        const bool samePage =
            source().adjusted(QUrl::RemoveFragment) == topic.adjusted(QUrl::RemoveFragment);
        setSource(topic);
        // The browser skips loading a page it already shows, but this one now
        // comes from another file.
        if (samePage) {
            reload();
        }
        // Earlier pages belong to the previous file.
        clearHistory();
    }

    // Whether an answer of the reader is still to come.
    bool Waiting() const { return navigation.has_value() || !asked.isEmpty(); }

    QVariant loadResource(int type, const QUrl& name) override {
        // The document resolves images and style sheets against the page's
        // address before asking; anything else that reaches here relative is
        // taken from the page shown.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!IsHelpAddress(url)) {
            return QVariant();
        }
        auto found = known.constFind(Key(url));
        if (found == known.constEnd()) {
            Ask(url);
            return QVariant();
        }
        if (found->answer != HelpAnswer::Found) {
            return QVariant();
        }
        return type == QTextDocument::HtmlResource ? ShowablePage(found->content)
                                                   : QVariant(found->content);
    }

  protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
            scheme == QLatin1String("mailto")) {
            QDesktopServices::openUrl(url);
            return;
        }
        if (!IsHelpAddress(url)) {
            return;
        }
        auto found = known.constFind(Key(url));
        if (found == known.constEnd()) {
            navigation = Navigation{url, type};
            Ask(url);
            return;
        }
        Go(url, type, found->answer);
    }

  private:
    struct Known {
        HelpAnswer answer = HelpAnswer::Absent;
        QByteArray content;
    };
    struct Navigation {
        QUrl url;
        QTextDocument::ResourceType type;
    };

    static QString Key(const QUrl& url) {
        return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).toString();
    }

    void Go(const QUrl& url, QTextDocument::ResourceType type, HelpAnswer answer) {
        switch (answer) {
            case HelpAnswer::Found:
                QTextBrowser::doSetSource(url, type);
                break;
            case HelpAnswer::Absent:
                // A link to a page the file lacks keeps the current page
                // rather than blanking the window.
                break;
            case HelpAnswer::Failed:
                ShowEmptyPage();
                break;
        }
    }

    void ShowEmptyPage() {
        setHtml(QString());
        Q_EMIT sourceChanged(source());  // the window's title follows
    }

    void Ask(const QUrl& url) {
        const QString key = Key(url);
        if (asked.contains(key)) {
            return;
        }
        asked.insert(key);
        if (!archive) {
            Arrived(key, HelpAnswer::Failed, QByteArray());
            return;
        }
        archive->Fetch(url, [this, key](HelpAnswer answer, const QByteArray& content) {
            Arrived(key, answer, content);
        });
    }

    void Arrived(const QString& key, HelpAnswer answer, const QByteArray& content) {
        asked.remove(key);
        known.insert(key, {answer, content});
        if (navigation && Key(navigation->url) == key) {
            const Navigation going = *navigation;
            navigation.reset();
            Go(going.url, going.type, answer);
            return;
        }
        // A picture or style sheet of the page shown: once all of them are in,
        // the page is laid out again with them.
        if (answer == HelpAnswer::Found) {
            resourcesArrived = true;
        }
        if (asked.isEmpty() && !navigation && resourcesArrived) {
            resourcesArrived = false;
            reload();
        }
    }

    std::unique_ptr<HelpArchive> archive;
    QHash<QString, Known> known;
    QSet<QString> asked;
    std::optional<Navigation> navigation;
    bool resourcesArrived = false;
};

class HelpWindow : public QMainWindow {
  public:
    HelpWindow() : browser(new HelpBrowser(this)) {
        setAttribute(Qt::WA_DeleteOnClose);
        // Help left open must not keep the program running once the main
        // window is gone.
        setAttribute(Qt::WA_QuitOnClose, false);
        setCentralWidget(browser);
        resize(720, 540);

        QToolBar* bar = addToolBar(QString());
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->toggleViewAction()->setVisible(false);
        AddAction(bar, "go-previous", QStyle::SP_ArrowBack,
                  {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence::Back},
                  [this] { browser->backward(); })
            ->setEnabled(false);
        AddAction(bar, "go-next", QStyle::SP_ArrowForward,
                  {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence::Forward},
                  [this] { browser->forward(); })
            ->setEnabled(false);
        AddAction(bar, "go-home", QStyle::SP_DirHomeIcon, {QKeySequence(Qt::ALT | Qt::Key_Home)},
                  [this] { browser->home(); });
        QList<QAction*> actions = bar->actions();
        connect(browser, &QTextBrowser::backwardAvailable, actions[0], &QAction::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, actions[1], &QAction::setEnabled);

        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
        connect(browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
    }

    HelpBrowser* Browser() const { return browser; }

    void Show(std::unique_ptr<HelpArchive> archive, const QUrl& topic, const QString& fileName,
              HelpAnswer answer, const QByteArray& page, const QString& shownTitle,
              const QRect& beside) {
        fallbackTitle = fileName;
        helpTitle = shownTitle;
        browser->Open(std::move(archive), topic, answer, page);
        UpdateTitle();
        if (!isVisible() && beside.isValid()) {
            PlaceBeside(beside);
        }
        show();
        raise();
        activateWindow();
    }

  private:
    template <typename Slot>
    QAction* AddAction(QToolBar* bar, const char* themeIcon, QStyle::StandardPixmap fallback,
                       const QList<QKeySequence>& keys, Slot slot) {
        QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon), style()->standardIcon(fallback));
        QAction* action = bar->addAction(icon, QString());
        // The platform's own Back/Forward keys may equal the fixed ones; a key
        // bound twice would trigger neither.
        QList<QKeySequence> unique;
        for (const QKeySequence& key : keys) {
            if (!key.isEmpty() && !unique.contains(key)) {
                unique.append(key);
            }
        }
        action->setShortcuts(unique);
        action->setToolTip(keys.first().toString(QKeySequence::NativeText));
        connect(action, &QAction::triggered, this, slot);
        return action;
    }

    // The page's own title after the help's; the start page, titled after
    // the program, shows the help's alone.
    void UpdateTitle() {
        const QString page = browser->documentTitle();
        if (helpTitle.isEmpty()) {
            setWindowTitle(page.isEmpty() ? fallbackTitle : page);
        } else if (page.isEmpty() || helpTitle.startsWith(page)) {
            setWindowTitle(helpTitle);
        } else {
            setWindowTitle(page + QStringLiteral(" \u2013 ") + helpTitle);
        }
    }

    // Beside the window it was opened from, on the side with more room, so
    // that the board stays in sight; over its edge when neither side has
    // room for the whole help window.
    void PlaceBeside(const QRect& frame) {
        const QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const int gap = 8;
        QSize size = this->size().boundedTo(area.size());
        const int rightRoom = area.right() - frame.right() - gap;
        const int leftRoom = frame.left() - area.left() - gap;
        int x = 0;
        if (rightRoom >= size.width() || rightRoom >= leftRoom) {
            size.setWidth(std::max(std::min(size.width(), rightRoom), std::min(size.width(), 320)));
            x = std::min(frame.right() + gap, area.right() - size.width());
        } else {
            size.setWidth(std::max(std::min(size.width(), leftRoom), std::min(size.width(), 320)));
            x = std::max(frame.left() - gap - size.width(), area.left());
        }
        const int y = std::clamp(frame.top(), area.top(),
                                 std::max(area.top(), area.bottom() - size.height()));
        resize(size);
        move(x, y);
    }

    HelpBrowser* browser;
    QString fallbackTitle;
    QString helpTitle;
};

QPointer<HelpWindow> viewer;

// A topic asked for whose page has not come yet. The window (or the page it
// shows) changes only once it has: a file that lacks the topic leaves it as
// it was.
struct PendingTopic {
    std::unique_ptr<HelpArchive> archive;
    QUrl url;
    QString fileName;
    QString helpTitle;
    QRect beside;
};
std::shared_ptr<PendingTopic> pendingTopic;

// Gone once the event loop is back: this may be called from the archive's
// own answer.
void DiscardLater(std::shared_ptr<PendingTopic> topic) {
    QTimer::singleShot(0, qApp, [topic] {});
}

void TopicArrived(HelpArchive* asking, HelpAnswer answer, const QByteArray& page) {
    if (!pendingTopic || pendingTopic->archive.get() != asking) {
        return;
    }
    std::shared_ptr<PendingTopic> topic = std::move(pendingTopic);
    pendingTopic.reset();
    if (answer == HelpAnswer::Absent) {
        DiscardLater(std::move(topic));
        return;
    }
    if (viewer.isNull()) {
        viewer = new HelpWindow;
        // A window still open at the end of the run goes with the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, [] { CloseHelpViewer(); });
    }
    viewer->Show(std::move(topic->archive), topic->url, topic->fileName, answer, page,
                 topic->helpTitle, topic->beside);
    DiscardLater(std::move(topic));
}

}  // namespace

bool ShowHelpTopic(const std::u16string& helpFile, const char* topic, const QString& helpTitle,
                   const QRect& beside) {
    if (topic == nullptr || !IsPlainFileName(helpFile) ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString fileName = QString::fromStdU16String(helpFile);
    const QUrl url = HelpRoot().resolved(QUrl(QString::fromUtf8(topic)));
    if (!IsHelpAddress(url)) {
        return false;
    }
    auto archive =
        std::make_unique<HelpArchive>(QFile::encodeName(QStringLiteral("locale/") + fileName));
    if (!archive->IsOpen()) {
        return false;
    }
    HelpArchive* asking = archive.get();
    // A topic asked for before goes: the newest request is the one shown.
    if (pendingTopic) {
        DiscardLater(std::move(pendingTopic));
    }
    pendingTopic = std::make_shared<PendingTopic>(
        PendingTopic{std::move(archive), url, fileName, helpTitle, beside});
    asking->Fetch(url, [asking](HelpAnswer answer, const QByteArray& page) {
        TopicArrived(asking, answer, page);
    });
    return true;
}

bool HelpViewerWaiting() {
    return pendingTopic != nullptr || (!viewer.isNull() && viewer->Browser()->Waiting());
}

QTextBrowser* HelpViewerBrowser() {
    return viewer.isNull() ? nullptr : viewer->Browser();
}

void CloseHelpViewer() {
    pendingTopic.reset();
    delete viewer.data();
}
