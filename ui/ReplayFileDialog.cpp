/*
 * Asks the player for a replay's path through Qt's own file dialogs, one for saving and one for
 * opening, with a common filter and options. Paths pass between byte strings and QString through
 * QFile's file-name encoding.
 */
#include "ui/ReplayFileDialog.h"

#include <QFile>
#include <QFileDialog>

#include "core/Replay.h"
#include "ui/DialogSupport.h"

namespace {

QString Filter() {
    return Text(u"REPLAY_FILE_TYPE") + QStringLiteral(" (*") +
           QString::fromLatin1(REPLAY_FILE_ENDING) + QStringLiteral(")");
}

// The same dialog on every desktop, and none that another process draws.
constexpr QFileDialog::Options OPTIONS = QFileDialog::DontUseNativeDialog;

}  // namespace

std::string AskReplayToSave(QWidget* parent, const std::string& folder,
                            const std::string& offered) {
    const QString start = QFile::decodeName((folder + "/" + offered).c_str());
    QString path = QFileDialog::getSaveFileName(parent, MenuDialogTitle(u"GAME_SAVE_REPLAY"), start,
                                                Filter(), nullptr, OPTIONS);
    // A cancelled dialog must return here, before the ending is added; otherwise the result would
    // be a path made of the ending alone.
    if (path.isEmpty()) {
        return {};
    }
    const QString ending = QString::fromLatin1(REPLAY_FILE_ENDING);
    // The match is case-sensitive, and a name that already has the ending stays as it is.
    if (!path.endsWith(ending)) {
        path += ending;
    }
    return QFile::encodeName(path).toStdString();
}

std::string AskReplayToOpen(QWidget* parent, const std::string& folder) {
    const QString start = QFile::decodeName(folder.c_str());
    const QString path = QFileDialog::getOpenFileName(parent, MenuDialogTitle(u"GAME_OPEN_REPLAY"),
                                                      start, Filter(), nullptr, OPTIONS);
    return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}
