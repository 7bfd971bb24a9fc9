// A rule that draws: linked as a part of core, it must fail to link.
#include <GL/gl.h>

void ClearTheView() {
    glClear(GL_COLOR_BUFFER_BIT);
}
