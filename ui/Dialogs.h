#pragma once

class Game;
class GameHost;
class QWidget;
class StatisticsFile;
struct StoredSettings;

// The modal dialogs of the main window. Each returns when the dialog has been
// closed; texts come from the current language when the dialog opens.
void ShowWinnerDialog(QWidget* owner, Game& game);
void ShowBestTimesDialog(QWidget* owner, Game& game);
// The host rebuilds the atlas after each change; the options change the
// atlas's look and the settings' choice of dimming.
void ShowOptionsDialog(QWidget* owner, GameHost& host, StoredSettings& settings);
void ShowAboutDialog(QWidget* owner);
// Shows the deal number of the game in play and deals a typed one.
void ShowDealNumberDialog(QWidget* owner, Game& game);
// The statistics of every board, read from the file when it opens.
void ShowStatisticsDialog(QWidget* owner, StatisticsFile& statistics);
