// How the dialogs show the texts they borrow from the menu and the entries
// nobody has won, in a language other than the built-in one; and the frame
// the window manager is asked to give them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>
#include <memory>

#include "DialogTestSupport.h"
#include "lang/LanguageCatalog.h"
#include "store/Registry.h"
#include "ui/AboutDialog.h"
#include "ui/BestTimesDialog.h"
#include "ui/OptionsDialog.h"

namespace {

class DialogTextsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        catalog = std::make_unique<LanguageCatalog>(LanguageCatalog::BuiltInOnly{});
        auto german = std::make_unique<LanguageTable>();
        german->SetDefaults();
        german->Set(u"GAME_TABLE", u"Bes&tzeiten...");
        german->Set(u"GAME_BEGINNER", u"&Anfänger (5%)");
        german->Set(u"GAME_SUBDIVISION_1", u"Unterteilung &1");
        german->Set(u"NONAME", u"Anonym");
        catalog->slots[1] = std::move(german);
        catalog->count = 2;
        catalog->current = catalog->slots[1].get();
        theCatalog = catalog.get();
    }
    void TearDown() override {
        theCatalog = nullptr;
        DialogTest::TearDown();
    }

    static QStringList Names(const BestTimesDialog& dialog) {
        QStringList names;
        for (int row = 0; row < dialog.Rows()->topLevelItemCount(); ++row) {
            names.append(dialog.Rows()->topLevelItem(row)->text(1));
        }
        return names;
    }

    std::unique_ptr<LanguageCatalog> catalog;
};

TEST_F(DialogTextsTest, MenuTextsLoseTheirMnemonicMarksOutsideTheMenu) {
    BestTimesDialog dialog(nullptr, *game, {u"Cube"}, 0);
    EXPECT_EQ(dialog.windowTitle(), "Bestzeiten");
    EXPECT_EQ(dialog.LevelList()->itemText(0), QString::fromUtf16(u"Anfänger (5%)"));
    EXPECT_EQ(dialog.SubdivisionList()->itemText(0), "Unterteilung 1");
}

TEST_F(DialogTextsTest, AnEntryNobodyHasWonShowsTheCurrentPlaceholder) {
    // A list saved by a run that had the English placeholder, with one win.
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        const bool won = n == 0;
        theRegistry->WriteString(u"name l%i d%i n%.2i o%s", won ? u"Kim" : u"Anonimous", 0u, 0u, n,
                                 u"Cube");
        theRegistry->WriteDword(u"time l%i d%i n%.2i o%s", won ? 12u : 999u, 0u, 0u, n, u"Cube");
    }
    // The same in the list of another level, read by browsing.
    for (std::uint32_t n = 0; n < BEST_TIMES_COUNT; ++n) {
        theRegistry->WriteString(u"name l%i d%i n%.2i o%s", u"Anonimous", 1u, 0u, n, u"Cube");
    }
    game->LoadBestTimes();
    QStringList expected(BEST_TIMES_COUNT, "Anonym");
    expected[0] = "Kim";

    BestTimesDialog dialog(nullptr, *game, {u"Cube"}, 0);
    EXPECT_EQ(Names(dialog), expected);
    dialog.LevelList()->setCurrentIndex(1);
    Q_EMIT dialog.LevelList()->activated(1);
    EXPECT_EQ(Names(dialog), QStringList(BEST_TIMES_COUNT, "Anonym"));
    // What is stored stays as it was.
    char16_t stored[NAME_CAPACITY] = {};
    ASSERT_TRUE(theRegistry->ReadString(u"name l%i d%i n%.2i o%s", stored, NAME_CAPACITY, 0u, 0u,
                                        1u, u"Cube"));
    EXPECT_EQ(std::u16string(stored), u"Anonimous");
}

class NoLook : public AtlasOptions {
  public:
    std::uint32_t Colour(std::uint32_t) const override { return 0; }
    void SetColour(std::uint32_t, std::uint32_t) override {}
    const char16_t* BackgroundName() const override { return u""; }
    void SetBackgroundName(const char16_t*) override {}
};

TEST_F(DialogTextsTest, DialogsWithACaptionKeepTheirSizeAndOfferOnlyTheCloseBox) {
    NoLook look;
    BestTimesDialog bestTimes(nullptr, *game, {u"Cube"}, 0);
    OptionsDialog options(nullptr, look, host);
    AboutDialog about(nullptr);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&bestTimes, &options, &about}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->minimumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
        dialog->hide();
    }
}

}  // namespace
