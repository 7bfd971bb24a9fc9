/*
 * Hands the composed atlas pixels to OpenGL and looks after the one texture name that holds them.
 * The name is made on the first upload, reused by later ones and set back to 0 on release, which
 * turns Bind into a no-op until the next upload.
 */
#include <GL/gl.h>

#include "render/TextureAtlas.h"

int TextureAtlas::Rebuild() {
    Compose();
    Upload();
    return 1;
}

// The only texture the program draws with: every cell, badge and the
// background sample it.
void TextureAtlas::Upload() {
    if (!pixels) {
        return;
    }
    if (texture == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        texture = name;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; the
        // default would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.get());
    ++uploads;
}

void TextureAtlas::Bind() const {
    if (texture != 0) {
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void TextureAtlas::ReleaseTexture() {
    if (texture == 0) {
        return;
    }
    const GLuint name = texture;
    glDeleteTextures(1, &name);
    texture = 0;
}
