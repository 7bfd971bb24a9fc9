#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// Widget tests need an application object but no display: the offscreen
// platform paints into memory, which is all grab() needs.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
