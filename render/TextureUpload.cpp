#include <GL/gl.h>

#include "render/TextureAtlas.h"

int TextureAtlas::Rebuild() {
    Compose();
    Upload();
    return 1;
}

// Into the default texture of the context, the only one the program uses.
void TextureAtlas::Upload() const {
    if (!pixels) {
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.get());
}
