#pragma once

#include <string>

class QWidget;

// Qt's own file dialogs for replay files, in the current language, starting
// in the folder given. Each returns the chosen path, empty when the player
// chose none. A name to save under gets the replay ending when it lacks one;
// the dialog offers the name given.
std::string AskReplayToSave(QWidget* parent, const std::string& folder, const std::string& offered);
std::string AskReplayToOpen(QWidget* parent, const std::string& folder);
