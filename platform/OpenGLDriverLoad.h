#pragma once

// The OpenGL driver of an X display is set up by the first GL call on it,
// and with a software renderer that costs tens of milliseconds (the driver
// and its compiler are large libraries). The window needs it only once it
// is made: the setting up runs on a thread, on Qt's own connection, while
// the program reads its objects, and tells whether the display draws with
// OpenGL without a context the main thread would make and drop.
//
// Begun only where Qt draws through GLX on X (its default there): elsewhere
// the driver comes another way, which this does not reach. Needs the Qt
// application.
void BeginLoadingOpenGLDriver();

// Waits for the loading; true when it found the display's GLX frame buffer
// configurations, which Qt, taking GLX first, then draws with, and a context
// could be made with them. False when
// none was begun or it found none: Qt may still draw another way (EGL on an
// X server without GLX), and is to be asked itself.
bool OpenGLDriverLoaded();
