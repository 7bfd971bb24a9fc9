#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>

#include "base/Log.h"
#include "game/Game.h"
#include "support/TemporaryFolder.h"
#include "ui/StatusPanel.h"

namespace {

constexpr int BLUE_MARK = 77;

// Every pixel of the test bitmap names its own place, (red, green) = (x, 4y),
// so a shot of a display tells exactly which bitmap pixel landed where.
QImage PanelBitmap(int width = 190, int height = 64) {
    QImage bitmap(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.setPixel(x, y, qRgb(x, 4 * y, BLUE_MARK));
        }
    }
    return bitmap;
}

QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Checks that area of the shot shows bitmap pixels as `source` maps them.
testing::AssertionResult ShowsBitmap(const QImage& shot, const QRect& area,
                                     const std::function<QPoint(int, int)>& source) {
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            QRgb seen = shot.pixel(area.x() + x, area.y() + y);
            QPoint want = source(x, y);
            if (qRed(seen) != want.x() || qGreen(seen) != 4 * want.y() ||
                qBlue(seen) != BLUE_MARK) {
                return testing::AssertionFailure()
                       << "at (" << area.x() + x << ", " << area.y() + y
                       << ") wanted bitmap pixel (" << want.x() << ", " << want.y() << "), saw rgb("
                       << qRed(seen) << ", " << qGreen(seen) << ", " << qBlue(seen) << ")";
            }
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ShowsNumber(const QImage& shot, const QRect& area, int value) {
    const int digits[3] = {value / 100 % 10, value / 10 % 10, value % 10};
    if (area.size() != QSize(57, 32)) {
        return testing::AssertionFailure()
               << "display is " << area.width() << " x " << area.height();
    }
    return ShowsBitmap(shot, area,
                       [&](int x, int y) { return QPoint(19 * digits[x / 19] + x % 19, y); })
           << " showing " << value;
}

// The display shows these glyphs, one a digit place: digits and the minus
// sign, which sits right of the five faces.
testing::AssertionResult ShowsGlyphs(const QImage& shot, const QRect& area,
                                     const std::string& text) {
    if (area.size() != QSize(19 * static_cast<int>(text.size()), 32)) {
        return testing::AssertionFailure()
               << "display is " << area.width() << " x " << area.height() << " for " << text;
    }
    return ShowsBitmap(shot, area,
                       [&](int x, int y) {
                           const char glyph = text[static_cast<std::size_t>(x / 19)];
                           return glyph == '-' ? QPoint(160 + x % 19, 32 + y)
                                               : QPoint(19 * (glyph - '0') + x % 19, y);
                       })
           << " showing " << text;
}

testing::AssertionResult ShowsFace(const QImage& shot, const QRect& area, int tile) {
    if (area.size() != QSize(32, 32)) {
        return testing::AssertionFailure() << "face is " << area.width() << " x " << area.height();
    }
    return ShowsBitmap(shot, area, [&](int x, int y) { return QPoint(32 * tile + x, 32 + y); })
           << " showing tile " << tile;
}

testing::AssertionResult IsPlain(const QImage& shot, const QRect& area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shot.pixel(x, y) != colour.rgb()) {
                return testing::AssertionFailure()
                       << "painted at (" << x << ", " << y << "): " << std::hex << shot.pixel(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 2000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
        }
        return false;
    }
    std::map<QObject*, int> paints;
};

// A panel in a window of its own, with the panel bitmap in the current
// directory as the program has it beside itself.
class StatusPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "resources");
        ASSERT_TRUE(PanelBitmap().save(BitmapPath(), "BMP"));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());

        game.minesLeft = 40;
        game.clock = 0;
        game.face = FACE_NORMAL;
        panel = new StatusPanel(&window, &game);
        window.resize(400, 32);
        panel->resize(400, 32);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { std::filesystem::current_path(previous); }

    QString BitmapPath() const {
        return QString::fromStdString((folder.Path() / "resources" / "panel.bmp").string());
    }

    TemporaryFolder folder;
    std::filesystem::path previous;
    Game game;
    QWidget window;
    StatusPanel* panel = nullptr;
};

// The counter shows as many digits as the board's mines need and a minus
// sign when more flags than mines are set; the clock its last three digits.
TEST_F(StatusPanelTest, CounterShowsEveryDigitAndItsSignAndTheClockThree) {
    struct Case {
        std::int32_t minesLeft;
        std::uint32_t mineTotal;
        std::uint32_t clock;
        const char* counterShows;
        int clockShows;
    };
    const Case cases[] = {
        {40, 40, 0, "040", 0},
        {-1, 10, 7, "-01", 7},
        {-120, 10, 59, "-120", 59},
        {1024, 1024, 1000, "1024", 0},
        {5, 1024, 999, "0005", 999},
        {-3, 1024, 100, "-003", 100},
        {-123456, 192, 999, "-123456", 999},
    };
    for (const Case& c : cases) {
        game.minesLeft = c.minesLeft;
        game.mineTotal = c.mineTotal;
        game.clock = c.clock;
        panel->RedrawCounter();
        panel->RedrawClock();
        QImage shot = Shot(*panel);
        EXPECT_TRUE(ShowsGlyphs(shot, panel->CounterButton()->geometry(), c.counterShows))
            << "mines left " << c.minesLeft;
        EXPECT_TRUE(ShowsNumber(shot, panel->ClockButton()->geometry(), c.clockShows))
            << "clock " << c.clock;
    }
}

TEST_F(StatusPanelTest, FaceFollowsTheGameAndShowsTheHeldTileWhilePressed) {
    for (std::uint32_t face : {FACE_NORMAL, FACE_PRESSED, FACE_LOST, FACE_WON}) {
        game.face = face;
        panel->RedrawFace();
        EXPECT_TRUE(
            ShowsFace(Shot(*panel), panel->FaceButton()->geometry(), static_cast<int>(face)));
    }

    QSignalSpy requests(panel, &StatusPanel::newGameRequested);
    StatusButton* faceButton = panel->FaceButton();
    game.face = FACE_LOST;
    QTest::mousePress(faceButton, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_TRUE(ShowsFace(Shot(*panel), faceButton->geometry(), 4));
    EXPECT_EQ(requests.count(), 0) << "a press alone starts nothing";
    QTest::mouseRelease(faceButton, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(requests.count(), 1);
    EXPECT_TRUE(ShowsFace(Shot(*panel), faceButton->geometry(), FACE_LOST));
}

TEST_F(StatusPanelTest, OnlyAReleaseOverTheFaceAsksForANewGame) {
    QSignalSpy requests(panel, &StatusPanel::newGameRequested);
    StatusButton* faceButton = panel->FaceButton();
    game.face = FACE_PRESSED;

    // Pressed, then dragged off: the face is no longer held down.
    QTest::mousePress(faceButton, Qt::LeftButton, {}, QPoint(16, 16));
    QMouseEvent away(QEvent::MouseMove, QPointF(60, 16), faceButton->mapToGlobal(QPointF(60, 16)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(faceButton, &away);
    EXPECT_TRUE(ShowsFace(Shot(*panel), faceButton->geometry(), FACE_PRESSED));
    QTest::mouseRelease(faceButton, Qt::LeftButton, {}, QPoint(60, 16));

    QTest::mouseClick(panel->CounterButton(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(panel->ClockButton(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(requests.count(), 0);
}

TEST_F(StatusPanelTest, ClickingTheFaceLeavesTheKeyboardFocusWhereItWas) {
    QWidget keys(&window);
    keys.setFocusPolicy(Qt::StrongFocus);
    keys.setGeometry(0, 0, 1, 1);
    keys.lower();
    keys.show();
    keys.setFocus();
    ASSERT_EQ(window.focusWidget(), &keys);
    for (QWidget* button :
         {static_cast<QWidget*>(panel->CounterButton()), static_cast<QWidget*>(panel->FaceButton()),
          static_cast<QWidget*>(panel->ClockButton())}) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(window.focusWidget(), &keys);
    }
}

TEST_F(StatusPanelTest, EachRedrawRepaintsOnlyItsOwnDisplay) {
    PaintCounter counter;
    StatusButton* buttons[] = {panel->CounterButton(), panel->FaceButton(), panel->ClockButton()};
    // Each with a new value: a redraw of the value already shown paints nothing.
    const std::function<void()> redraws[] = {[this] {
                                                 ++game.minesLeft;
                                                 panel->RedrawCounter();
                                             },
                                             [this] {
                                                 game.face =
                                                     game.face == FACE_WON ? FACE_LOST : FACE_WON;
                                                 panel->RedrawFace();
                                             },
                                             [this] {
                                                 ++game.clock;
                                                 panel->RedrawClock();
                                             }};
    for (StatusButton* button : buttons) {
        button->installEventFilter(&counter);
    }
    for (int which = 0; which < 3; ++which) {
        QCoreApplication::processEvents();
        counter.paints.clear();
        StatusButton* redrawn = buttons[which];
        redraws[which]();
        const bool repainted =
            WaitUntil([&counter, redrawn] { return counter.paints[redrawn] > 0; });
        ASSERT_TRUE(repainted) << "display " << redrawn->ControlId() << " was not repainted";
        for (int other = 0; other < 3; ++other) {
            if (other != which) {
                EXPECT_EQ(counter.paints[buttons[other]], 0)
                    << "redrawing " << buttons[which]->ControlId() << " repainted "
                    << buttons[other]->ControlId();
            }
        }
    }
}

// The rules ask for the face at every drag step and for the counter at every
// opening; a display that already shows its value must not be painted again.
TEST_F(StatusPanelTest, ARedrawOfTheValueAlreadyShownPaintsNothing) {
    PaintCounter counter;
    StatusButton* buttons[] = {panel->CounterButton(), panel->FaceButton(), panel->ClockButton()};
    for (StatusButton* button : buttons) {
        button->installEventFilter(&counter);
    }
    game.face = FACE_PRESSED;
    game.minesLeft = 39;
    game.clock = 1;
    panel->RedrawCounter();
    panel->RedrawFace();
    panel->RedrawClock();
    ASSERT_TRUE(WaitUntil([&counter, &buttons] {
        return counter.paints[buttons[0]] > 0 && counter.paints[buttons[1]] > 0 &&
               counter.paints[buttons[2]] > 0;
    }));
    counter.paints.clear();
    for (int round = 0; round < 5; ++round) {
        panel->RedrawCounter();
        panel->RedrawFace();
        panel->RedrawClock();
        QCoreApplication::processEvents();
    }
    for (StatusButton* button : buttons) {
        EXPECT_EQ(counter.paints[button], 0) << "display " << button->ControlId();
    }
    game.face = FACE_NORMAL;
    panel->RedrawFace();
    EXPECT_TRUE(WaitUntil([&counter, &buttons] { return counter.paints[buttons[1]] > 0; }))
        << "a changed face is painted";
}

TEST_F(StatusPanelTest, LayoutKeepsTheEdgesAndCentresTheFace) {
    game.minesLeft = 123;
    game.clock = 456;
    game.face = FACE_WON;
    for (int width : {200, 400, 401, 600, 1001}) {
        window.resize(width, 32);
        panel->resize(width, 32);
        QImage shot = Shot(*panel);
        const QRect counterAt(3, 0, 57, 32);
        const QRect faceAt((width - 32) / 2, 0, 32, 32);
        const QRect clockAt(width - 57, 0, 57, 32);
        EXPECT_EQ(panel->CounterButton()->geometry(), counterAt) << "width " << width;
        EXPECT_EQ(panel->FaceButton()->geometry(), faceAt) << "width " << width;
        EXPECT_EQ(panel->ClockButton()->geometry(), clockAt) << "width " << width;
        EXPECT_TRUE(ShowsNumber(shot, counterAt, 123)) << "width " << width;
        EXPECT_TRUE(ShowsFace(shot, faceAt, FACE_WON)) << "width " << width;
        EXPECT_TRUE(ShowsNumber(shot, clockAt, 456)) << "width " << width;
        // Between the displays the strip has the button-face colour.
        const QColor face = panel->palette().color(QPalette::Button);
        EXPECT_TRUE(IsPlain(shot, QRect(0, 0, 3, 32), face)) << "width " << width;
        EXPECT_TRUE(IsPlain(shot, QRect(60, 0, faceAt.left() - 60, 32), face)) << "width " << width;
    }
}

TEST_F(StatusPanelTest, WithoutAUsableBitmapTheDisplaysStayUnpainted) {
    game.minesLeft = 12;
    game.clock = 34;
    const QColor face = panel->palette().color(QPalette::Button);
    const std::string path = BitmapPath().toStdString();
    const std::function<void()> spoilers[] = {
        [&] { std::filesystem::remove(path); },
        [&] { WriteWholeFile(path, "BM this is not a bitmap"); },
        // One pixel short of the full bitmap, though holding every tile shown.
        [&] { ASSERT_TRUE(PanelBitmap(189, 64).save(BitmapPath(), "BMP")); },
        [&] { ASSERT_TRUE(PanelBitmap(190, 63).save(BitmapPath(), "BMP")); },
    };
    for (const auto& spoil : spoilers) {
        spoil();
        QImage shot = Shot(*panel);
        EXPECT_TRUE(IsPlain(shot, panel->rect(), face));

        // The bitmap is read when painting, so a good one shows at once again.
        ASSERT_TRUE(PanelBitmap().save(BitmapPath(), "BMP"));
        shot = Shot(*panel);
        EXPECT_TRUE(ShowsNumber(shot, panel->CounterButton()->geometry(), 12));
        EXPECT_TRUE(ShowsNumber(shot, panel->ClockButton()->geometry(), 34));
    }
}

// The panel shows the Game it was given and no other, even while the
// program's global Game exists.
TEST_F(StatusPanelTest, APanelWithoutAGameStaysEmpty) {
    StatusPanel empty(nullptr, nullptr);
    empty.resize(400, 32);
    Game* before = theGame;
    game.minesLeft = 7;
    game.clock = 89;
    game.face = FACE_LOST;
    theGame = &game;
    EXPECT_TRUE(IsPlain(Shot(empty), empty.rect(), empty.palette().color(QPalette::Button)));
    theGame = before;
}

TEST_F(StatusPanelTest, CreatingWithoutAWindowIsLoggedAndGivesNoPanel) {
    const std::string logPath = folder.File("quarvel.log");
    utlLog log(logPath.c_str());
    utlLog* before = theLog;
    theLog = &log;
    EXPECT_EQ(CreateStatusPanel(nullptr, &game), nullptr);
    theLog = before;
    EXPECT_NE(ReadWholeFile(logPath).find("ERROR 0001: cannot create toolbar"), std::string::npos);

    StatusPanel* created = CreateStatusPanel(&window, &game);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parentWidget(), &window);
    EXPECT_TRUE(created->isVisible());
}

}  // namespace
