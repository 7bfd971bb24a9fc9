#include "render/Scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "render/Lighting.h"

namespace {

// A drawing area of zero height (a minimised window) would make the aspect
// ratio infinite; it is taken as one row instead.
double AspectRatio(std::uint32_t width, std::uint32_t height) {
    return static_cast<double>(width) / static_cast<double>(height == 0 ? 1 : height);
}

void LoadProjection(const ViewState& view, std::uint32_t width, std::uint32_t height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW_DEGREES, AspectRatio(width, height), view.nearDistance,
                   view.farDistance);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void SetViewProjection(const ViewState& view, std::uint32_t width, std::uint32_t height,
                       std::int32_t lowestRow) {
    glViewport(0, lowestRow, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // A minimised window has no height: its projection is kept for the restore.
    if (height != 0) {
        LoadProjection(view, width, height);
    }
}

int Render::SetupScene(ViewState& view, std::uint32_t width, std::uint32_t height) {
    const GLfloat ambient[4] = {1.0f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 0.2f, 0.2f, 0.6f};
    const GLfloat specular[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMateriali(GL_FRONT, GL_SHININESS, 89);

    // The frame hands every vertex the colour white, which the colour
    // material makes the ambient and diffuse colour: the atlas alone gives
    // the hue, and the light only its brightness.
    const GLfloat sceneAmbient[4] = {AMBIENT_LIGHT, AMBIENT_LIGHT, AMBIENT_LIGHT, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, sceneAmbient);

    // Given while the model-view is the identity, so the light stays fixed in
    // eye coordinates: from far behind the board towards the eye.
    const GLfloat lightDiffuse[4] = {DIFFUSE_LIGHT, DIFFUSE_LIGHT, DIFFUSE_LIGHT, 1.0f};
    const GLfloat lightPosition[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    // The light shines straight at the eye, so the half vector between the
    // light and view directions is the zero vector and no highlight can be
    // seen. Drivers that light in object space turn its rounding residue into
    // an arbitrary direction, and cells flash white at some turns of the
    // board; without a specular part the light gives the exact picture.
    const GLfloat noSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_SPECULAR, noSpecular);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_NORMALIZE);

    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);

    // The atlas's texture keeps its own sampling (render/TextureUpload.cpp).
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    glShadeModel(GL_SMOOTH);

    LoadProjection(view, width, height);
    // Every frame pushes and pops around its view matrix, so this identity
    // is what the badges and the light are given in.
    glLoadIdentity();

    view.background.Build();
    return 1;
}
