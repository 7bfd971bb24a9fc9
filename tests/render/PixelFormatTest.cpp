/*
 * Checks which OpenGL context the program asks for and which contexts SetupPixelFormat takes or
 * refuses. The first test reads the requested format alone, without a display. The others share a
 * fixture that brings up an application, points the global log at a file in a temporary folder and
 * creates an offscreen surface. Each of them then reads both the return value and the log text,
 * since the error number tells which step refused.
 */
#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "OffscreenView.h"
#include "base/Log.h"
#include "platform/PixelFormat.h"
#include "support/CannotRun.h"
#include "support/TemporaryFolder.h"

namespace {

TEST(PixelFormat, AsksForAnImmediateModeContext) {
    QSurfaceFormat format = RequestedPixelFormat();
    EXPECT_EQ(format.redBufferSize(), 8);
    EXPECT_EQ(format.greenBufferSize(), 8);
    EXPECT_EQ(format.blueBufferSize(), 8);
    EXPECT_EQ(format.alphaBufferSize(), 0);
    EXPECT_EQ(format.depthBufferSize(), 32);
    EXPECT_EQ(format.stencilBufferSize(), 0);
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(format.swapInterval(), 1);
    EXPECT_EQ(format.renderableType(), QSurfaceFormat::OpenGL);
    // Version pairs compare major number first, so 2.1 passes and 3.0 does not.
    EXPECT_LT(format.version(), qMakePair(3, 0));
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
}

class PixelFormatSetup : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OffscreenView::DisplayAvailable()) {
            QUARVEL_CANNOT_RUN("no X display (run under tests/run-suite.sh or xvfb-run)");
        }
        view = std::make_unique<OffscreenView>(8, 8);  // brings up the application
        log = std::make_unique<utlLog>(folder.File("quarvel.log").c_str());
        theLog = log.get();
        // Surfaces need the application that the view brought up.
        surface = std::make_unique<QOffscreenSurface>();
        surface->setFormat(RequestedPixelFormat());
        surface->create();
    }
    // theLog is a plain pointer into the log that the fixture owns. It is cleared here because the
    // members are destroyed after TearDown.
    void TearDown() override { theLog = nullptr; }
    std::string Log() const { return ReadWholeFile(folder.File("quarvel.log")); }

    // Members are destroyed in reverse order, so the surface goes before the view that brought up
    // its application, and the log goes before the folder holding its file.
    TemporaryFolder folder;
    std::unique_ptr<OffscreenView> view;
    std::unique_ptr<utlLog> log;
    std::unique_ptr<QOffscreenSurface> surface;
};

TEST_F(PixelFormatSetup, UsableContextIsMadeCurrent) {
    QOpenGLContext context;
    EXPECT_EQ(SetupPixelFormat(&context, surface.get()), 1);
    EXPECT_EQ(QOpenGLContext::currentContext(), &context);
    EXPECT_GE(context.format().depthBufferSize(), 16);
    EXPECT_EQ(Log().find("ERROR"), std::string::npos);
}

TEST_F(PixelFormatSetup, NoContextOrACoreContextIsRefused) {
    EXPECT_EQ(SetupPixelFormat(nullptr, surface.get()), 0);
    EXPECT_NE(Log().find("ERROR 0018: ChoosePixelFormat failed"), std::string::npos);

    QSurfaceFormat core = RequestedPixelFormat();
    core.setVersion(3, 3);
    core.setProfile(QSurfaceFormat::CoreProfile);
    QOpenGLContext context;
    context.setFormat(core);
    ASSERT_TRUE(context.create());
    // The first log already holds an ERROR 0018 from the null context. A second file makes sure
    // that the search below finds the message of the core context.
    log = std::make_unique<utlLog>(folder.File("second.log").c_str());
    theLog = log.get();
    EXPECT_EQ(SetupPixelFormat(&context, surface.get()), 0);
    EXPECT_NE(ReadWholeFile(folder.File("second.log")).find("ERROR 0018"), std::string::npos);
}

TEST_F(PixelFormatSetup, ContextWithoutASurfaceCannotBeSet) {
    QOpenGLContext context;
    EXPECT_EQ(SetupPixelFormat(&context, nullptr), 0);
    std::string text = Log();
    EXPECT_NE(text.find("ERROR 0019: SetPixelFormat failed"), std::string::npos);
    // Without this check, a refusal at the earlier step would go unnoticed, as both return 0.
    EXPECT_EQ(text.find("ERROR 0018"), std::string::npos);
}

}  // namespace
