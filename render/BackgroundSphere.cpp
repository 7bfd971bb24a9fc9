#include "render/BackgroundSphere.h"

#include <cmath>

#include "render/AtlasLayout.h"

namespace {

constexpr int GRID = 4;  // squares per cube face and direction

}  // namespace

void BackgroundSphere::Build() {
    vertices.clear();
    indices.clear();
    vertices.reserve(6 * (GRID + 1) * (GRID + 1));
    indices.reserve(6 * GRID * GRID * 6);

    for (int face = 0; face < 6; ++face) {
        for (int j = 0; j <= GRID; ++j) {
            for (int i = 0; i <= GRID; ++i) {
                double a = 2.0 * i * 0.25 - 1.0;
                double b = 2.0 * j * 0.25 - 1.0;
                double p[3] = {};
                switch (face) {
                    case 0:
                        p[0] = a;
                        p[1] = b;
                        p[2] = -1.0;
                        break;
                    case 1:
                        p[0] = b;
                        p[1] = -1.0;
                        p[2] = a;
                        break;
                    case 2:
                        p[0] = -1.0;
                        p[1] = a;
                        p[2] = b;
                        break;
                    case 3:
                        p[0] = a;
                        p[1] = b;
                        p[2] = 1.0;
                        break;
                    case 4:
                        p[0] = b;
                        p[1] = 1.0;
                        p[2] = a;
                        break;
                    default:
                        p[0] = 1.0;
                        p[1] = a;
                        p[2] = b;
                        break;
                }
                double scale = SPHERE_RADIUS / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // s follows the row and t the column on every face.
                double s = BACKGROUND_TEXTURE_ORIGIN + BACKGROUND_TEXTURE_SPAN * 0.25 * j;
                double t = BACKGROUND_TEXTURE_ORIGIN + BACKGROUND_TEXTURE_SPAN * 0.25 * i;
                vertices.push_back({static_cast<float>(p[0] * scale),
                                    static_cast<float>(p[1] * scale),
                                    static_cast<float>(p[2] * scale), static_cast<float>(s),
                                    static_cast<float>(t)});
            }
        }
    }

    for (int face = 0; face < 6; ++face) {
        for (int j = 0; j < GRID; ++j) {
            for (int i = 0; i < GRID; ++i) {
                auto v = static_cast<std::uint16_t>(25 * face + 5 * j + i);
                const std::uint16_t corners[6] = {v,
                                                  static_cast<std::uint16_t>(v + 1),
                                                  static_cast<std::uint16_t>(v + 5),
                                                  static_cast<std::uint16_t>(v + 1),
                                                  static_cast<std::uint16_t>(v + 6),
                                                  static_cast<std::uint16_t>(v + 5)};
                indices.insert(indices.end(), std::begin(corners), std::end(corners));
            }
        }
    }
}
