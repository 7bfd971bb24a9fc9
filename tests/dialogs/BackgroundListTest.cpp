#include <dirent.h>
#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <string>

#include "support/TemporaryFolder.h"
#include "ui/OptionsDialog.h"

namespace {

// The order in which the file system itself lists the folder.
QStringList ReaddirOrder(const std::string& folder, const QStringList& keep) {
    QStringList names;
    DIR* directory = opendir(folder.c_str());
    while (dirent* entry = readdir(directory)) {
        const QString name = QString::fromLocal8Bit(entry->d_name);
        if (keep.contains(name)) {
            names.append(name);
        }
    }
    closedir(directory);
    return names;
}

TEST(BackgroundListTest, ListsTheBitmapsThatFitANameInFileSystemOrder) {
    TemporaryFolder folder;
    const QStringList bitmaps = {"quarvel.bmp", "zebra.bmp", "Alpha.BMP", "m.bmp",
                                 QString(27, 'n') + ".bmp"};
    for (const QString& name : bitmaps) {
        WriteWholeFile(folder.File(name.toStdString()), "BM");
    }
    WriteWholeFile(folder.File(std::string(28, 'o') + ".bmp"), "BM");  // 32 characters
    WriteWholeFile(folder.File("notes.txt"), "x");
    WriteWholeFile(folder.File("bmp"), "x");
    std::filesystem::create_directory(folder.Path() / "folder.bmp");

    const QStringList listed = ListBackgroundImages(QString::fromStdString(folder.Path().string()));
    EXPECT_EQ(listed, ReaddirOrder(folder.Path().string(), bitmaps));
    EXPECT_EQ(listed.size(), bitmaps.size());
}

TEST(BackgroundListTest, AMissingFolderGivesAnEmptyList) {
    TemporaryFolder folder;
    EXPECT_TRUE(ListBackgroundImages(QString::fromStdString((folder.Path() / "texture").string()))
                    .isEmpty());
}

TEST(BackgroundListTest, FindsTheEntryForTheCurrentName) {
    struct Case {
        const char* what;
        QStringList entries;
        QString name;
        int found;
    };
    const Case cases[] = {
        {"exact match in any case", {"a.bmp", "Quarvel.BMP", "b.bmp"}, "quarvel.bmp", 1},
        {"exact match preferred to an earlier prefix match",
         {"quarvel.bmp", "quarvel.bmp.bmp"},
         "quarvel.bmp",
         0},
        {"prefix search begins at the second entry",
         {"stone.bmp", "stones.bmp", "x.bmp"},
         "STONE",
         1},
        {"and wraps around to the first", {"stone.bmp", "x.bmp", "y.bmp"}, "stone", 0},
        {"single entry", {"sky.bmp"}, "sk", 0},
        {"no match", {"a.bmp", "b.bmp"}, "quarvel.bmp", -1},
        {"empty list", {}, "quarvel.bmp", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindBackgroundEntry(c.entries, c.name), c.found) << c.what;
    }
}

}  // namespace
