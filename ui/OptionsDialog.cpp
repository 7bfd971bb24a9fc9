#include "ui/OptionsDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/TextBuffer.h"
#include "base/UserFolders.h"
#include "core/GameHost.h"
#include "core/StoredSettings.h"
#include "render/TextureAtlas.h"
#include "settings/Settings.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"

namespace {

constexpr int CUSTOM_COLOUR_COUNT = 16;
constexpr int MAX_IMAGE_NAME_UNITS = NAME_CAPACITY - 1;

constexpr const char16_t* COLOUR_LABEL_KEYS[CELL_COLOUR_COUNT] = {
    u"DLG_OPTIONS_BOARD_NORMAL", u"DLG_OPTIONS_BOARD_SELECTED", u"DLG_OPTIONS_BOARD_OPENED",
    u"DLG_OPTIONS_BOARD_EXPLODED"};
// Each Edit button names the colour it edits.
constexpr const char16_t* COLOUR_EDIT_KEYS[CELL_COLOUR_COUNT] = {
    u"DLG_OPTIONS_EDIT_NORMAL", u"DLG_OPTIONS_EDIT_SELECTED", u"DLG_OPTIONS_EDIT_OPENED",
    u"DLG_OPTIONS_EDIT_EXPLODED"};

QRgb customColours[CUSTOM_COLOUR_COUNT] = {
    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
    0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};

QColor FromStored(std::uint32_t value) {
    const AtlasColour colour = ColourFromStored(value);
    return QColor(colour.red, colour.green, colour.blue);
}

std::uint32_t ToStored(const QColor& colour) {
    AtlasColour stored;
    stored.red = static_cast<std::uint8_t>(colour.red());
    stored.green = static_cast<std::uint8_t>(colour.green());
    stored.blue = static_cast<std::uint8_t>(colour.blue());
    return StoredFromColour(stored);
}

// Qt keeps the colour chooser's custom colours in QtProject.conf in the
// user's config folder, reads them at the first use and writes them back
// whenever a chooser closes. Ours last for one run, so Qt's own per-user
// settings, which nothing else in the program uses, are sent where no file
// can ever be made.
void KeepCustomColoursForTheRun() {
    static bool done = false;
    if (!done) {
        done = true;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("/dev/null"));
    }
}

}  // namespace

QRgb RunCustomColour(int index) {
    return index >= 0 && index < CUSTOM_COLOUR_COUNT ? customColours[index] : 0;
}

QStringList ListBackgroundImages(const QString& folder) {
    QStringList names;
    std::error_code error;
    std::filesystem::directory_iterator entries(QFile::encodeName(folder).toStdString(), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code kindError;
        if (!entries->is_regular_file(kindError)) {
            continue;
        }
        const QString name = QFile::decodeName(entries->path().filename().c_str());
        if (name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) &&
            name.size() <= MAX_IMAGE_NAME_UNITS) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QStringList ListBackgroundImages(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        for (const QString& name : ListBackgroundImages(folder)) {
            if (!names.contains(name, Qt::CaseInsensitive)) {
                names.append(name);
            }
        }
    }
    return names;
}

QStringList ProgramTextureFolders() {
    QStringList folders;
    for (const std::string& folder : DataFolders("texture")) {
        folders.append(QFile::decodeName(folder.c_str()));
    }
    return folders;
}

QString BackgroundShownName(const QString& fileName) {
    static const QString extension = QStringLiteral(".bmp");
    return fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName.chopped(extension.size())
                                                             : fileName;
}

int FindBackgroundEntry(const QStringList& entries, const QString& name) {
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        if (entries[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (entries[i].startsWith(name, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

ColourSwatch::ColourSwatch(const AtlasOptions& cellLook, std::uint32_t colourIndex, QWidget* parent)
    : QWidget(parent), look(cellLook), index(colourIndex) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ColourSwatch::sizeHint() const {
    return DialogUnits(this, 60, 12);
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(FromStored(look.Colour(index)));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

OptionsDialog::OptionsDialog(QWidget* owner, AtlasOptions& cellLook, GameHost& atlasHost,
                             const QStringList& textureFolders)
    : QDialog(owner), look(cellLook), host(atlasHost) {
    KeepCustomColoursForTheRun();
    setModal(true);
    setWindowTitle(Text(u"DLG_OPTIONS"));

    auto* colourGroup = new QGroupBox(Text(u"DLG_OPTIONS_BOARD"), this);
    auto* colourRows = new QGridLayout(colourGroup);
    for (std::uint32_t c = 0; c < CELL_COLOUR_COUNT; ++c) {
        const int row = static_cast<int>(c);
        colourRows->addWidget(PlainLabel(Text(COLOUR_LABEL_KEYS[c]), colourGroup), row, 0);
        swatches[c] = new ColourSwatch(look, c, colourGroup);
        colourRows->addWidget(swatches[c], row, 1);
        editButtons[c] = new QPushButton(Text(COLOUR_EDIT_KEYS[c]), colourGroup);
        editButtons[c]->setAutoDefault(false);
        colourRows->addWidget(editButtons[c], row, 2);
        connect(editButtons[c], &QPushButton::clicked, this, [this, c] { EditColour(c); });
    }
    colourRows->setColumnStretch(1, 1);

    auto* backgroundGroup = new QGroupBox(Text(u"DLG_OPTIONS_BACKGROUND"), this);
    auto* backgroundRow = new QHBoxLayout(backgroundGroup);
    auto* textureLabel = new QLabel(Text(u"DLG_OPTIONS_BACKGROUND_TEXTURE"), backgroundGroup);
    textureLabel->setTextFormat(Qt::PlainText);
    backgroundRow->addWidget(textureLabel);
    imageList = new QComboBox(backgroundGroup);
    textureLabel->setBuddy(imageList);
    const QStringList images = ListBackgroundImages(textureFolders);
    for (const QString& image : images) {
        imageList->addItem(BackgroundShownName(image), image);
    }
    imageList->setCurrentIndex(
        FindBackgroundEntry(images, QString::fromUtf16(look.BackgroundName())));
    backgroundRow->addWidget(imageList, 1);
    // Only the player's choice changes the background, not the selection
    // shown at the start.
    connect(imageList, &QComboBox::activated, this, [this](int entry) { ChooseImage(entry); });

    dimBox = new QCheckBox(Text(u"DLG_OPTIONS_DIM_FINISHED"), this);
    dimBox->setChecked(look.DimFinished());
    connect(dimBox, &QCheckBox::toggled, this, [this](bool on) { SetDim(on); });

    for (std::uint32_t c = 0; c < CELL_COLOUR_COUNT; ++c) {
        openingColours[c] = look.Colour(c);
    }
    openingBackground = look.BackgroundName();
    openingDim = look.DimFinished();

    okButton = new QPushButton(Text(u"BUTTON_OK"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(Text(u"BUTTON_CANCEL"), this);
    cancelButton->setAutoDefault(false);
    defaultsButton = new QPushButton(Text(u"BUTTON_DEFAULTS"), this);
    defaultsButton->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(defaultsButton, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaultsButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(colourGroup);
    layout->addWidget(backgroundGroup);
    layout->addWidget(dimBox);
    layout->addStretch(1);
    layout->addLayout(buttons);

    FixDialogSize(this, sizeHint().expandedTo(DialogUnits(this, 248, 150)));
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    done(1);
}

void OptionsDialog::EditColour(std::uint32_t index) {
    // Qt's custom colours are shared by every chooser of the process; the
    // run's own row is put back before each use and read back after it.
    for (int i = 0; i < CUSTOM_COLOUR_COUNT; ++i) {
        QColorDialog::setCustomColor(i, QColor::fromRgb(customColours[i]));
    }
    QColorDialog chooser(FromStored(look.Colour(index)), this);
    chooser.setOptions(QColorDialog::DontUseNativeDialog);
    const int result = chooser.exec();
    for (int i = 0; i < CUSTOM_COLOUR_COUNT; ++i) {
        customColours[i] = QColorDialog::customColor(i).rgb();
    }
    if (result != QDialog::Accepted) {
        return;
    }
    SetColour(index, ToStored(chooser.selectedColor()));
    host.RebuildAtlas();
}

void OptionsDialog::SetColour(std::uint32_t index, std::uint32_t value) {
    look.SetColour(index, value);
    WriteSetting(ColourSetting(index), value);
    swatches[index]->update();
}

void OptionsDialog::ChooseImage(int entry) {
    if (entry < 0 || entry >= imageList->count()) {
        return;
    }
    SetBackground(imageList->itemData(entry).toString().toStdU16String());
    host.RebuildAtlas();
}

void OptionsDialog::SetBackground(const std::u16string& name) {
    look.SetBackgroundName(name.c_str());
    WriteSetting(Setting::Background, look.BackgroundName());
    QStringList entries;
    for (int i = 0; i < imageList->count(); ++i) {
        entries.append(imageList->itemData(i).toString());
    }
    imageList->setCurrentIndex(
        FindBackgroundEntry(entries, QString::fromUtf16(look.BackgroundName())));
}

void OptionsDialog::SetDim(bool on) {
    if (on == look.DimFinished()) {
        return;
    }
    look.SetDimFinished(on);
    WriteSetting(Setting::DimFinished, on ? 1u : 0u);
    host.RequestFrame();
}

void OptionsDialog::RestoreDefaults() {
    for (std::uint32_t c = 0; c < CELL_COLOUR_COUNT; ++c) {
        SetColour(c, DEFAULT_COLOURS[c]);
    }
    SetBackground(DEFAULT_BACKGROUND_NAME);
    dimBox->setChecked(true);
    host.RebuildAtlas();
}

void OptionsDialog::reject() {
    for (std::uint32_t c = 0; c < CELL_COLOUR_COUNT; ++c) {
        if (look.Colour(c) != openingColours[c]) {
            SetColour(c, openingColours[c]);
        }
    }
    if (openingBackground != look.BackgroundName()) {
        SetBackground(openingBackground);
    }
    dimBox->setChecked(openingDim);
    host.RebuildAtlas();
    done(2);
}

namespace {

// The cell colours and the background name of the program's texture atlas,
// and the Game's choice of dimming.
class AtlasLook : public AtlasOptions {
  public:
    AtlasLook(TextureAtlas& textureAtlas, StoredSettings& gameSettings)
        : atlas(textureAtlas), settings(gameSettings) {}

    std::uint32_t Colour(std::uint32_t index) const override {
        return StoredFromColour(atlas.colours[index]);
    }
    void SetColour(std::uint32_t index, std::uint32_t value) override {
        AtlasColour& colour = atlas.colours[index];
        const AtlasColour stored = ColourFromStored(value);
        colour.red = stored.red;
        colour.green = stored.green;
        colour.blue = stored.blue;
    }
    const char16_t* BackgroundName() const override { return atlas.backgroundName; }
    void SetBackgroundName(const char16_t* name) override { CopyText(atlas.backgroundName, name); }
    bool DimFinished() const override { return settings.dimFinished != 0; }
    void SetDimFinished(bool on) override { settings.dimFinished = on ? 1 : 0; }

  private:
    TextureAtlas& atlas;
    StoredSettings& settings;
};

}  // namespace

void ShowOptionsDialog(QWidget* owner, GameHost& host, StoredSettings& settings) {
    if (theAtlas == nullptr) {
        return;
    }
    AtlasLook look(*theAtlas, settings);
    OptionsDialog dialog(owner, look, host);
    dialog.exec();
}
