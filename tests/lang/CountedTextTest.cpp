#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LanguageFiles.h"
#include "lang/CountedText.h"
#include "lang/LanguageCatalog.h"
#include "lang/LanguageTable.h"
#include "lang/MessageText.h"

#ifndef QUARVEL_LOCALE_SOURCE_DIR
#error "QUARVEL_LOCALE_SOURCE_DIR names the folder of the shipped language files"
#endif

namespace {

TEST(PluralForms, EachRuleTakesItsFormForTheCount) {
    struct Case {
        const char16_t* rule;
        unsigned long long count;
        PluralForm form;
    } cases[] = {
        {u"one", 0, PluralForm::Many},
        {u"one", 1, PluralForm::One},
        {u"one", 2, PluralForm::Many},
        {u"one", 21, PluralForm::Many},
        {u"", 1, PluralForm::One},
        {u"unknown", 3, PluralForm::Many},
        {u"zero-one", 0, PluralForm::One},
        {u"zero-one", 1, PluralForm::One},
        {u"zero-one", 2, PluralForm::Many},
        {u"one-few-many", 0, PluralForm::Many},
        {u"one-few-many", 1, PluralForm::One},
        {u"one-few-many", 2, PluralForm::Few},
        {u"one-few-many", 4, PluralForm::Few},
        {u"one-few-many", 5, PluralForm::Many},
        {u"one-few-many", 11, PluralForm::Many},
        {u"one-few-many", 12, PluralForm::Many},
        {u"one-few-many", 14, PluralForm::Many},
        {u"one-few-many", 21, PluralForm::One},
        {u"one-few-many", 22, PluralForm::Few},
        {u"one-few-many", 111, PluralForm::Many},
        {u"one-few-many", 112, PluralForm::Many},
        {u"one-few-many", 124, PluralForm::Few},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(PluralFormOf(entry.rule, entry.count), entry.form)
            << Printable(entry.rule) << " " << entry.count;
    }
}

class CountedTexts : public ::testing::Test {
  protected:
    void SetUp() override { theCatalog = &catalog; }
    void TearDown() override { theCatalog = nullptr; }

    // A language of its own, made current: the built-in texts and these.
    LanguageTable& Current() {
        catalog.slots[1] = std::make_unique<LanguageTable>();
        catalog.slots[1]->SetDefaults();
        catalog.count = 2;
        catalog.current = catalog.slots[1].get();
        return *catalog.slots[1];
    }

    LanguageCatalog catalog{LanguageCatalog::BuiltInOnly{}};
};

TEST_F(CountedTexts, TheCountChoosesTheTextAndAFewFallsBackToMany) {
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 1), u"1 flag");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 0), u"0 flags");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 3), u"3 flags");
    LanguageTable& table = Current();
    table.Set(u"PLURAL_RULE", u"one-few-many");
    table.Set(u"COUNT_FLAGS_ONE", u"%1 one");
    table.Set(u"COUNT_FLAGS_MANY", u"%1 many");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 2), u"2 many") << "no text for a few";
    table.Set(u"COUNT_FLAGS_FEW", u"%1 few");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 2), u"2 few");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 21), u"21 one");
    EXPECT_EQ(CountedText(u"COUNT_FLAGS", 25), u"25 many");
}

// The message line's values that count something take the words of the
// language shown, with its decimal mark where the part carries decimals.
TEST_F(CountedTexts, TheMessageLineSaysOneAndManyInEveryShippedLanguage) {
    GameMessage message;
    message.AddCounted(u"HINT_FULL", {u"3", u"2", u"1"},
                       {u"", u"COUNT_FLAGS", u"COUNT_CLOSED_CELLS"});
    message.AddCounted(u"MESSAGE_WON", {u"1.005", u"2", u"1.990", u"1", u"67"},
                       {u"", u"", u"", u"COUNT_CLICKS"}, true);
    EXPECT_EQ(
        MessageText(message),
        u"This 3 touches 2 flags and only 1 closed cell, so it is a mine. Won in 1.005 s: 3BV "
        u"2, 1.990 3BV/s, 1 click, efficiency 67 %.");
    struct Shipped {
        const char* file;
        const char16_t* text;
    } shipped[] = {
        {"deutsch.lang",
         u"Diese 3 berührt 2 Flaggen und nur 1 verdeckte Zelle, also ist sie eine Mine. Gewonnen "
         u"in 1,005 s: 3BV 2, 1,990 3BV/s, 1 Klick, Effizienz 67 %."},
        {"russian.lang",
         u"Это 3 касается 2 флажков и всего 1 закрытой клетки, значит, это мина. Победа за 1,005 "
         u"с: 3BV 2, 1,990 3BV/с, 1 щелчок, эффективность 67 %."},
    };
    for (const Shipped& language : shipped) {
        SCOPED_TRACE(language.file);
        ASSERT_EQ(Current().LoadFile(
                      (std::filesystem::path(QUARVEL_LOCALE_SOURCE_DIR) / language.file).c_str()),
                  1);
        EXPECT_EQ(MessageText(message), language.text) << Printable(MessageText(message));
    }
    GameMessage few;
    few.AddCounted(u"HINT_PAIR_SAFE", {u"4", u"3", u"2"}, {u"", u"", u"COUNT_MINES_NEEDED"});
    EXPECT_EQ(MessageText(few),
              u"Все закрытые клетки этого 4 касаются и 3, и обоим ещё нужно 2 мины: остальные "
              u"закрытые клетки у 3 безопасны.");
}

}  // namespace
