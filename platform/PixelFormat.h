#pragma once

#include <QSurfaceFormat>

class QOpenGLContext;
class QSurface;

// The surface format the view asks for: RGB 8/8/8 without alpha, 32 depth
// bits (the system may grant fewer), no stencil, double-buffered, swap
// interval 1, and an OpenGL 2.1 context of the default profile, because the
// renderer draws in immediate mode, which a 3.0+ core context ignores.
QSurfaceFormat RequestedPixelFormat();

// Whether the window system Qt runs on gives OpenGL contexts at all: Qt's
// off-screen platform, for one, does not, and the view's first frame would
// end the program there. An X display whose GLX the driver's loading found
// (OpenGLDriverLoad.h) is not asked again with a context of its own. Needs
// the Qt application.
bool OpenGLAvailable();

// Brings up the view's context on its surface: gives an uncreated context
// the requested format and creates it, checks that what was granted can draw
// in immediate mode, and makes it current. Logs ERROR 0018 when no usable
// context can be had and ERROR 0019 when it cannot be made current on the
// surface; returns 1 on success, 0 otherwise.
int SetupPixelFormat(QOpenGLContext* context, QSurface* surface);
