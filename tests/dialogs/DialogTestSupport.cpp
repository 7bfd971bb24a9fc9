#include "DialogTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdlib>

#include "base/TextBuffer.h"
#include "store/Registry.h"

namespace {

constexpr const char16_t* NAME_FORMAT = u"name l%i d%i n%.2i o%s";
constexpr const char16_t* TIME_FORMAT = u"time l%i d%i n%.2i o%s";

// One QApplication on the offscreen platform for the whole process, with a
// config folder of its own so that anything Qt writes there can be seen.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        config = std::make_unique<TemporaryFolder>();
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config->Path().string()));
        static int argc = 1;
        static char name[] = "quarvel-test-dialogs";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        application.reset();
        config.reset();
    }

    std::unique_ptr<TemporaryFolder> config;
    std::unique_ptr<QApplication> application;
};

QtEnvironment* environment =
    static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

}  // namespace

QString TestConfigFolder() {
    return QString::fromStdString(environment->config->Path().string());
}

void DialogTest::SetUp() {
    theRegistry = new utlRegistry(folder.File("Quarvel.conf"));
    game = std::make_unique<Game>();
    CopyText(game->boardName, u"Cube");
    game->level = 0;
    game->division = 0;
    game->host = &host;
}

void DialogTest::TearDown() {
    game.reset();
    delete theRegistry;
    theRegistry = nullptr;
}

void DialogTest::StoreList(std::uint32_t level, std::uint32_t division, const char16_t* board,
                           const std::u16string& namePrefix, std::uint32_t firstTime) {
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        const std::u16string name = namePrefix + static_cast<char16_t>(u'0' + n);
        theRegistry->WriteString(NAME_FORMAT, name.c_str(), level, division, n, board);
        theRegistry->WriteDword(TIME_FORMAT, firstTime + n, level, division, n, board);
    }
}

std::u16string DialogTest::StoredName(std::uint32_t level, std::uint32_t division,
                                      const char16_t* board, std::uint32_t entry) {
    char16_t buffer[NAME_CAPACITY] = {};
    if (!theRegistry->ReadString(NAME_FORMAT, buffer, NAME_CAPACITY, level, division, entry,
                                 board)) {
        return u"<missing>";
    }
    return buffer;
}

std::uint32_t DialogTest::StoredTime(std::uint32_t level, std::uint32_t division,
                                     const char16_t* board, std::uint32_t entry) {
    std::uint32_t time = 0;
    if (!theRegistry->ReadDword(TIME_FORMAT, &time, level, division, entry, board)) {
        return 0xFFFFFFFFu;
    }
    return time;
}

void OnNextModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        ASSERT_FALSE(modal.isNull()) << "no modal dialog was open";
        QTimer::singleShot(5000, [modal] {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data());
                dialog != nullptr && dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was still open";
                dialog->done(0);
            }
        });
        action(modal);
    });
}
