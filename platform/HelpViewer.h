#pragma once

#include <QRect>
#include <QString>
#include <string>

class QTextBrowser;

// Opens a topic of the compiled help file locale/<helpFile> in the program's
// help window, a top-level window of its own that is reused by every call.
// The topic is a path inside the help file; a relative one is taken from its
// root. Returns true when the topic was asked of the file, and never waits
// for it: the window shows it once the file's reader answers, or an empty page
// when the reader ends or does not answer in good time. A help file that is
// not a plain file name, a missing or unreadable file (false), or a file that
// lacks the topic shows nothing and leaves an open help window as it was.
// A window opened afresh goes beside the frame given (the main window's), and
// is titled after the help (helpTitle) and the page shown.
bool ShowHelpTopic(const std::u16string& helpFile, const char* topic = "/about.html",
                   const QString& helpTitle = QString(), const QRect& beside = QRect());

// Whether an asked topic, page or picture is still to come from the reader.
bool HelpViewerWaiting();

// The browser of the help window while that window exists, or null.
QTextBrowser* HelpViewerBrowser();

// Closes and frees the help window, if one is open.
void CloseHelpViewer();
