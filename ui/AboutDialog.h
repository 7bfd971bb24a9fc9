#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's icon, name and version, and the legal notice of the build.
// OK ends it with 1, Escape and the close box with 2.
class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* owner);

    QLabel* Icon() const { return icon; }
    QLabel* VersionLine() const { return versionLine; }
    QLabel* LegalNotice() const { return legalNotice; }
    QPushButton* OkButton() const { return okButton; }

    void reject() override { done(2); }

  private:
    QLabel* icon = nullptr;
    QLabel* versionLine = nullptr;
    QLabel* legalNotice = nullptr;
    QPushButton* okButton = nullptr;
};

// Where the build lays the program's icon, relative to the program's folder.
inline constexpr const char* PROGRAM_ICON_PATH = "resources/icons/hicolor/48x48/apps/quarvel.png";
