#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>

class GameHost;
class QCheckBox;
class QComboBox;
class QPushButton;

inline constexpr std::uint32_t CELL_COLOUR_COUNT = 4;

// What the options dialog changes: the four cell colours (0 Normal,
// 1 Selected, 2 Opened, 3 Exploded) as system colour values, red in the low
// byte, and the background-image name. The program's is the texture atlas.
class AtlasOptions {
  public:
    virtual ~AtlasOptions() = default;
    virtual std::uint32_t Colour(std::uint32_t index) const = 0;
    // Sets only the colour's blue, green and red bytes.
    virtual void SetColour(std::uint32_t index, std::uint32_t value) = 0;
    virtual const char16_t* BackgroundName() const = 0;
    // Copies the name, cut to the capacity of the atlas's name.
    virtual void SetBackgroundName(const char16_t* name) = 0;
    // Whether opened numbers with every neighbour settled are drawn dimmer.
    virtual bool DimFinished() const { return dimFinished; }
    virtual void SetDimFinished(bool on) { dimFinished = on; }

  private:
    bool dimFinished = true;
};

// The bitmap file names of the folder that fit a background-image name (at
// most 31 units), sorted by name with letter case aside.
QStringList ListBackgroundImages(const QString& folder);
// The same for several folders, in their order; a name found in an earlier
// folder is not listed again, as the atlas loads the earlier file.
QStringList ListBackgroundImages(const QStringList& folders);

// The program's texture folder, then the player's own.
QStringList ProgramTextureFolders();

// A bitmap's file name as the image list shows it: without ".bmp".
QString BackgroundShownName(const QString& fileName);

// The entry to show as selected for the background-image name, or -1. An
// entry equal to the name, ignoring case, is preferred; otherwise the first
// that begins with it, searching from the second entry and wrapping around to
// the first.
int FindBackgroundEntry(const QStringList& entries, const QString& name);

// A plain rectangle of one colour with a one-pixel outline.
class ColourSwatch : public QWidget {
  public:
    ColourSwatch(const AtlasOptions& look, std::uint32_t index, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const AtlasOptions& look;
    std::uint32_t index;
};

// Changes the cell colours with the colour chooser and the background image
// from the bitmaps of the texture folder, and whether finished numbers are
// dimmed. Every change is applied at once: the atlas is rebuilt and the value
// stored. Defaults brings back the program's own look; Cancel (and Escape)
// puts back what was there when the dialog opened, OK and the close box keep
// what is shown.
class OptionsDialog : public QDialog {
  public:
    // The bitmaps of the folders are offered in this order, a name only once.
    // The host rebuilds the atlas after each change.
    OptionsDialog(QWidget* owner, AtlasOptions& look, GameHost& host,
                  const QStringList& textureFolders = ProgramTextureFolders());
    OptionsDialog(QWidget* owner, AtlasOptions& cellLook, GameHost& atlasHost,
                  const QString& textureFolder)
        : OptionsDialog(owner, cellLook, atlasHost, QStringList{textureFolder}) {}

    QPushButton* EditButton(std::uint32_t index) const { return editButtons[index]; }
    ColourSwatch* Swatch(std::uint32_t index) const { return swatches[index]; }
    QComboBox* ImageList() const { return imageList; }
    QPushButton* OkButton() const { return okButton; }
    QPushButton* CancelButton() const { return cancelButton; }
    QPushButton* DefaultsButton() const { return defaultsButton; }
    QCheckBox* DimBox() const { return dimBox; }

    // Escape and Cancel put back the look of the opening and end it with 2,
    // OK and the close box with 1.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void EditColour(std::uint32_t index);
    void ChooseImage(int entry);
    void SetColour(std::uint32_t index, std::uint32_t value);
    void SetBackground(const std::u16string& name);
    void SetDim(bool on);
    void RestoreDefaults();

    AtlasOptions& look;
    GameHost& host;
    QPushButton* editButtons[CELL_COLOUR_COUNT] = {};
    ColourSwatch* swatches[CELL_COLOUR_COUNT] = {};
    QComboBox* imageList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* defaultsButton = nullptr;
    QCheckBox* dimBox = nullptr;
    // The look when the dialog opened, for Cancel.
    std::uint32_t openingColours[CELL_COLOUR_COUNT] = {};
    std::u16string openingBackground;
    bool openingDim = true;
};

// The colour chooser's custom colours of this run, all black at the start and
// never saved.
QRgb RunCustomColour(int index);
