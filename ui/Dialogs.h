#pragma once

class QWidget;

// The modal dialogs of the main window. Each returns when the dialog has been
// closed; texts come from the current language when the dialog opens.
void ShowWinnerDialog(QWidget* owner);
void ShowBestTimesDialog(QWidget* owner);
void ShowOptionsDialog(QWidget* owner);
void ShowAboutDialog(QWidget* owner);
