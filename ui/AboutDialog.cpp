#include "ui/AboutDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Version.h"
#include "platform/ImageFile.h"
#include "ui/DialogSupport.h"
#include "ui/Dialogs.h"

namespace {
constexpr int ICON_SIZE = 48;

QPixmap ProgramIcon() {
    QPixmap picture = QPixmap::fromImage(ReadImageFile(PROGRAM_ICON_PATH));
    if (picture.isNull()) {
        picture = QApplication::windowIcon().pixmap(ICON_SIZE, ICON_SIZE);
    }
    return picture;
}
}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setModal(true);
    setWindowTitle(Text(u"DLG_ABOUT"));

    icon = new QLabel(this);
    icon->setFixedSize(ICON_SIZE, ICON_SIZE);
    icon->setAlignment(Qt::AlignCenter);
    const QPixmap picture = ProgramIcon();
    if (!picture.isNull()) {
        icon->setPixmap(
            picture.scaled(ICON_SIZE, ICON_SIZE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    versionLine = PlainLabel(QString::fromStdU16String(VersionText(theVersion.productVersionMS,
                                                                   theVersion.productVersionLS)),
                             this);
    // The notice is 8-bit text of the build, Latin-1 like the rest of the
    // version block.
    legalNotice = PlainLabel(QString::fromLatin1(theVersion.legalNotice), this);
    legalNotice->setWordWrap(true);
    legalNotice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legalNotice->setFixedHeight(2 * legalNotice->fontMetrics().lineSpacing());

    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { done(1); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(versionLine);
    texts->addWidget(legalNotice);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(DialogUnits(this, 8, 0).width());
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    FixDialogSize(this, sizeHint().expandedTo(DialogUnits(this, 200, 70)));
}

void ShowAboutDialog(QWidget* owner) {
    AboutDialog dialog(owner);
    dialog.exec();
}
