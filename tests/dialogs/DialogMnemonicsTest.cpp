// Every control of every dialog that a key can reach carries one mnemonic,
// and no two in a dialog share it, in the built-in language and in every
// shipped one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <filesystem>
#include <map>
#include <memory>

#include "DialogTestSupport.h"
#include "base/TextBuffer.h"
#include "lang/LanguageCatalog.h"
#include "lang/MenuText.h"
#include "settings/StatisticsFile.h"
#include "ui/AboutDialog.h"
#include "ui/BestTimesDialog.h"
#include "ui/DealNumberDialog.h"
#include "ui/ExitQuestion.h"
#include "ui/OptionsDialog.h"
#include "ui/StatisticsDialog.h"
#include "ui/WinnerDialog.h"

namespace fs = std::filesystem;

namespace {

class PlainLook : public AtlasOptions {
  public:
    std::uint32_t Colour(std::uint32_t) const override { return 0; }
    void SetColour(std::uint32_t, std::uint32_t) override {}
    const char16_t* BackgroundName() const override { return u""; }
    void SetBackgroundName(const char16_t*) override {}
};

// The texts of a dialog that take a mnemonic: its buttons and check boxes,
// and the labels that lead to another control.
QStringList KeyedTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            texts.append(button->text());
        }
    }
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            texts.append(label->text());
        }
    }
    return texts;
}

void ExpectOneEachAndUnique(const QWidget& dialog, const char* name) {
    SCOPED_TRACE(name);
    std::map<char16_t, QString> seen;
    for (const QString& text : KeyedTexts(dialog)) {
        const std::u16string units = text.toStdU16String();
        std::size_t marks = 0;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'&') {
                ++marks;
                i += i + 1 < units.size() && units[i + 1] == u'&' ? 1 : 0;
            }
        }
        const char16_t letter = MnemonicOf(units);
        EXPECT_TRUE(letter != 0 && marks == 1) << "not one mnemonic in " << text.toStdString();
        if (letter == 0) {
            continue;
        }
        auto [place, fresh] = seen.emplace(letter, text);
        EXPECT_TRUE(fresh) << text.toStdString() << " repeats the letter of "
                           << place->second.toStdString();
    }
}

class DialogMnemonicsTest : public DialogTest {};

TEST_F(DialogMnemonicsTest, EveryDialogControlHasItsOwnLetterInEveryLanguage) {
    std::vector<std::string> files = {""};
    for (const auto& entry : fs::directory_iterator(QUARVEL_LOCALE_SOURCE_DIR)) {
        if (entry.path().extension() == ".lang") {
            files.push_back(entry.path().string());
        }
    }
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file.empty() ? "built-in" : file);
        LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
        auto table = std::make_unique<LanguageTable>();
        table->SetDefaults();
        if (!file.empty()) {
            ASSERT_EQ(table->LoadFile(file.c_str()), 1);
        }
        catalog.slots[1] = std::move(table);
        catalog.count = 2;
        catalog.current = catalog.slots[1].get();
        theCatalog = &catalog;

        PlainLook look;
        OptionsDialog options(nullptr, look, host, QStringList());
        ExpectOneEachAndUnique(options, "options");
        WinnerDialog winner(nullptr, *game);
        ExpectOneEachAndUnique(winner, "winner");
        BestTimesDialog bestTimes(nullptr, *game, {u"Cube"}, 0);
        ExpectOneEachAndUnique(bestTimes, "best times");
        DealNumberDialog deal(nullptr, *game);
        ExpectOneEachAndUnique(deal, "deal number");
        ExitQuestion question(nullptr);
        ExpectOneEachAndUnique(question, "exit question");
        AboutDialog about(nullptr);
        ExpectOneEachAndUnique(about, "about");
        StatisticsFile nowhere("");
        StatisticsDialog statistics(nullptr, StatisticsTable{}, &nowhere);
        ExpectOneEachAndUnique(statistics, "statistics");
        theCatalog = nullptr;
    }
}

}  // namespace
