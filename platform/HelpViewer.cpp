#include "platform/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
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
// to the desktop.
class HelpBrowser : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

    void Open(std::unique_ptr<HelpArchive> opened, const QUrl& topic) {
        archive = std::move(opened);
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

    QVariant loadResource(int type, const QUrl& name) override {
        // The document resolves images and style sheets against the page's
        // address before asking; anything else that reaches here relative is
        // taken from the page shown.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        std::optional<QByteArray> content = archive ? archive->Read(url) : std::nullopt;
        if (!content) {
            return QVariant();
        }
        return type == QTextDocument::HtmlResource ? ShowablePage(*content) : QVariant(*content);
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
        // A link to a page the file lacks keeps the current page rather than
        // blanking the window.
        if (!archive || !archive->Contains(url)) {
            return;
        }
        QTextBrowser::doSetSource(url, type);
    }

  private:
    std::unique_ptr<HelpArchive> archive;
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
              const QString& shownTitle, const QRect& beside) {
        fallbackTitle = fileName;
        this->helpTitle = shownTitle;
        browser->Open(std::move(archive), topic);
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

}  // namespace

bool ShowHelpTopic(const std::u16string& helpFile, const char* topic, const QString& helpTitle,
                   const QRect& beside) {
    if (topic == nullptr || !IsPlainFileName(helpFile) ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    const QString fileName = QString::fromStdU16String(helpFile);
    auto archive =
        std::make_unique<HelpArchive>(QFile::encodeName(QStringLiteral("locale/") + fileName));
    if (!archive->IsOpen()) {
        return false;
    }
    const QUrl url = HelpRoot().resolved(QUrl(QString::fromUtf8(topic)));
    if (!archive->Contains(url)) {
        return false;
    }
    if (viewer.isNull()) {
        viewer = new HelpWindow;
        // A window still open at the end of the run goes with the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, [] { CloseHelpViewer(); });
    }
    viewer->Show(std::move(archive), url, fileName, helpTitle, beside);
    return true;
}

QTextBrowser* HelpViewerBrowser() {
    return viewer.isNull() ? nullptr : viewer->Browser();
}

void CloseHelpViewer() {
    delete viewer.data();
}
