#include "platform/HelpViewer.h"

#include <chm_lib.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

// Pages and images of a help file are small; a larger object means a damaged
// file, and is refused rather than allocated.
constexpr std::uint64_t MAX_OBJECT_SIZE = 64u << 20;

const QString HELP_SCHEME = QStringLiteral("chm");

QUrl HelpRoot() {
    QUrl root;
    root.setScheme(HELP_SCHEME);
    root.setPath(QStringLiteral("/"));
    return root;
}

// The path inside the help file that a URL names, or nothing when the URL
// points anywhere else (the file system, the network).
std::optional<QByteArray> ArchivePath(const QUrl& url) {
    if (url.scheme() != HELP_SCHEME) {
        return std::nullopt;
    }
    QByteArray path = url.path(QUrl::FullyDecoded).toUtf8();
    if (!path.startsWith('/') || path.size() > CHM_MAX_PATHLEN || path.contains('\0')) {
        return std::nullopt;
    }
    return path;
}

class HelpArchive {
  public:
    explicit HelpArchive(const QByteArray& fileName) : file(chm_open(fileName.constData())) {}
    ~HelpArchive() {
        if (file != nullptr) {
            chm_close(file);
        }
    }
    HelpArchive(const HelpArchive&) = delete;
    HelpArchive& operator=(const HelpArchive&) = delete;

    bool IsOpen() const { return file != nullptr; }

    bool Contains(const QUrl& url) const {
        chmUnitInfo unit{};
        return Find(url, unit);
    }

    // The whole object at a URL; folders and empty objects count as absent.
    std::optional<QByteArray> Read(const QUrl& url) const {
        chmUnitInfo unit{};
        if (!Find(url, unit)) {
            return std::nullopt;
        }
        QByteArray content(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
        LONGINT64 got =
            chm_retrieve_object(file, &unit, reinterpret_cast<unsigned char*>(content.data()), 0,
                                static_cast<LONGINT64>(unit.length));
        if (got != static_cast<LONGINT64>(unit.length)) {
            return std::nullopt;
        }
        return content;
    }

  private:
    bool Find(const QUrl& url, chmUnitInfo& unit) const {
        std::optional<QByteArray> path = ArchivePath(url);
        return path && chm_resolve_object(file, path->constData(), &unit) == CHM_RESOLVE_SUCCESS &&
               unit.length != 0 && unit.length <= MAX_OBJECT_SIZE;
    }

    chmFile* file;
};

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

    QVariant loadResource(int, const QUrl& name) override {
        // The document resolves images and style sheets against the page's
        // address before asking; anything else that reaches here relative is
        // taken from the page shown.
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        std::optional<QByteArray> content = archive ? archive->Read(url) : std::nullopt;
        return content ? QVariant(*content) : QVariant();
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

    void Show(std::unique_ptr<HelpArchive> archive, const QUrl& topic, const QString& fileName) {
        fallbackTitle = fileName;
        browser->Open(std::move(archive), topic);
        UpdateTitle();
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

    void UpdateTitle() {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty() ? fallbackTitle : title);
    }

    HelpBrowser* browser;
    QString fallbackTitle;
};

QPointer<HelpWindow> viewer;

// The name must stay a file of the locale folder: no folder parts, no way up.
bool IsPlainFileName(const std::u16string& name) {
    return !name.empty() && name.find_first_of(u"/\\") == std::u16string::npos &&
           name.find(u'\0') == std::u16string::npos && name.find(u"..") == std::u16string::npos;
}

}  // namespace

bool ShowHelpTopic(const std::u16string& helpFile, const char* topic) {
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
    viewer->Show(std::move(archive), url, fileName);
    return true;
}

QTextBrowser* HelpViewerBrowser() {
    return viewer.isNull() ? nullptr : viewer->Browser();
}

void CloseHelpViewer() {
    delete viewer.data();
}
