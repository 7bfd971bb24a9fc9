#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/Game.h"
#include "support/RecordingHost.h"
#include "support/TemporaryFolder.h"

class QWidget;

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (const QString& text : texts) {
        *out << ' ';
        PrintTo(text, out);
    }
    *out << " }";
}

// A Game of the board "Cube" at Beginner, subdivision 1, on a registry file
// of its own; the globals point at them for the length of one test.
class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a list of one combination the way a won game would.
    void StoreList(std::uint32_t level, std::uint32_t division, const char16_t* board,
                   const std::u16string& namePrefix, std::uint32_t firstTime);
    std::u16string StoredName(std::uint32_t level, std::uint32_t division, const char16_t* board,
                              std::uint32_t entry);
    std::uint32_t StoredTime(std::uint32_t level, std::uint32_t division, const char16_t* board,
                             std::uint32_t entry);

    TemporaryFolder folder;
    RecordingHost host;
    std::unique_ptr<Game> game;
};

// Runs the action on the modal widget on top as soon as the event loop runs,
// that is inside the exec() that the caller starts next. A dialog the action
// leaves open is ended after a while so that a failing test cannot hang.
void OnNextModal(std::function<void(QWidget*)> action);

// The folder the test process keeps as its config folder (XDG_CONFIG_HOME).
QString TestConfigFolder();
