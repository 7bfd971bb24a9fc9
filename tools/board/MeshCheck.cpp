#include "MeshCheck.h"

#include <unordered_map>

namespace {

std::uint64_t EdgeKey(std::uint32_t from, std::uint32_t to) {
    return (std::uint64_t{from} << 32) | to;
}

std::string EdgeName(std::uint32_t a, std::uint32_t b) {
    return "edge " + std::to_string(a) + "-" + std::to_string(b);
}

}  // namespace

std::string SurfaceProblem(const std::vector<Point>& points, const std::vector<Polygon>& faces) {
    if (faces.empty()) {
        return "there are no faces";
    }
    std::unordered_map<std::uint64_t, std::uint32_t> directed;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Polygon& face = faces[f];
        if (face.size() < 3) {
            return "face " + std::to_string(f) + " has fewer than 3 corners";
        }
        for (std::size_t k = 0; k < face.size(); ++k) {
            if (face[k] >= points.size()) {
                return "face " + std::to_string(f) + " names a point that does not exist";
            }
            for (std::size_t j = k + 1; j < face.size(); ++j) {
                if (face[j] == face[k]) {
                    return "face " + std::to_string(f) + " repeats point " +
                           std::to_string(face[k]);
                }
            }
            ++directed[EdgeKey(face[k], face[(k + 1) % face.size()])];
        }
    }
    for (const auto& [key, count] : directed) {
        auto from = static_cast<std::uint32_t>(key >> 32);
        auto to = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        auto back = directed.find(EdgeKey(to, from));
        std::uint32_t reverse = back == directed.end() ? 0 : back->second;
        if (count + reverse > 2) {
            return EdgeName(from, to) + " is shared by more than two faces";
        }
        if (reverse == 0 && count == 1) {
            return EdgeName(from, to) + " belongs to one face only: the surface is not closed";
        }
        if (count != 1 || reverse != 1) {
            return EdgeName(from, to) +
                   " runs the same way in both its faces: the faces are not consistently oriented";
        }
    }
    return {};
}

double SignedVolume(const std::vector<Point>& points, const std::vector<Polygon>& faces) {
    double volume = 0;
    for (const Polygon& face : faces) {
        const Point& p0 = points[face[0]];
        for (std::size_t k = 1; k + 1 < face.size(); ++k) {
            volume += Dot(p0, Cross(points[face[k]], points[face[k + 1]]));
        }
    }
    return volume / 6.0;
}

std::string OrientationProblem(const std::vector<Point>& points,
                               const std::vector<Polygon>& faces) {
    double volume = SignedVolume(points, faces);
    if (!(volume < 0)) {
        return volume > 0
                   ? "the faces are counter-clockwise seen from outside (normals would point out)"
                   : "the surface encloses no volume";
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Polygon& face = faces[f];
        const Point& p0 = points[face[0]];
        Point builder = Cross(Sub(points[face[1]], p0), Sub(points[face[2]], p0));
        if (!(Dot(builder, PolygonNormal(points, face)) > 0)) {
            return "the first three corners of face " + std::to_string(f) +
                   " turn against the face";
        }
    }
    return {};
}
