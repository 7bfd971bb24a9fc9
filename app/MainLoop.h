#pragma once

class MainWindow;

// Takes every queued event, draws one frame, resets the face, and again,
// until the window has been closed. Returns the exit code.
int RunMainLoop(MainWindow& window);
