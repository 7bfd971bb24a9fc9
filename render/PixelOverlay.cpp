#include "render/PixelOverlay.h"

#include <GL/gl.h>

namespace {

enum class Laid { Over, AsTheyAre };

// The raster position must lie inside the window to be valid; the picture
// is moved from its corner, and may reach past the edges.
void DrawPixels(const void* pixels, GLenum format, GLenum type, int wide, int high, int left,
                int bottom, int windowWide, int windowHigh, Laid laid) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, windowWide, 0.0, windowHigh, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, windowWide, windowHigh);

    // Pixels as they are: no texture, light, fog or test on them.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (laid == Laid::Over) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelZoom(1.0f, 1.0f);
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(left), static_cast<GLfloat>(bottom), nullptr);
    glDrawPixels(wide, high, format, type, pixels);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void Render::DrawPixelsOver(const std::uint8_t* pixels, int wide, int high, int left, int bottom,
                            int windowWide, int windowHigh) {
    if (pixels == nullptr || wide <= 0 || high <= 0 || windowWide <= 0 || windowHigh <= 0) {
        return;
    }
    DrawPixels(pixels, GL_RGBA, GL_UNSIGNED_BYTE, wide, high, left, bottom, windowWide, windowHigh,
               Laid::Over);
}

bool Render::ReadPixelBox(const PixelBox& box, std::uint32_t* colours, float* depths) {
    if (box.Empty()) {
        return true;
    }
    // An error left by earlier calls is not this read's.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(box.left, box.bottom, box.Width(), box.Height(), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, colours);
    glReadPixels(box.left, box.bottom, box.Width(), box.Height(), GL_DEPTH_COMPONENT, GL_FLOAT,
                 depths);
    glPopClientAttrib();
    return glGetError() == GL_NO_ERROR;
}

void Render::WritePixelBox(const PixelBox& box, const std::uint32_t* colours) {
    if (box.Empty() || colours == nullptr) {
        return;
    }
    // The projection spans the box's own corner to the frame buffer's: the
    // raster position at the origin is always inside.
    DrawPixels(colours, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, box.Width(), box.Height(), box.left,
               box.bottom, box.right, box.top, Laid::AsTheyAre);
}
