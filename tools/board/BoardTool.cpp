#include "BoardTool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "MeshCheck.h"
#include "board/BoardBuilder.h"
#include "board/ObjectFile.h"
#include "board/ObjectWriter.h"
#include "core/Constants.h"

namespace {

std::string DivisionName(std::uint32_t d) {
    return "subdivision " + std::to_string(d + 1);
}

std::string ProblemText(const BuildProblem& problem) {
    return std::string(problem.line) + (problem.detail.empty() ? "" : " (" + problem.detail + ")");
}

// Builds every division of a written file the way the program would.
bool VerifyFile(const std::string& path, std::string* error) {
    BoardObject object;
    std::string reason;
    if (!ReadObjectFile(path.c_str(), object, &reason)) {
        *error = "the written file does not read back: " + reason;
        return false;
    }
    std::string found;
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        BuiltBoard built;
        std::vector<BuildProblem> problems;
        AssembleBoard(object, d, BuiltInDecoders(), built, problems, true);
        for (const BuildProblem& problem : problems) {
            found += (found.empty() ? "" : "\n") + DivisionName(d) + ": " + ProblemText(problem);
        }
    }
    if (!found.empty()) {
        *error = found;
        return false;
    }
    return true;
}

}  // namespace

bool WriteSolid(const Solid& solid, const std::string& path, std::string* error) {
    std::string found;
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        std::string problem = SurfaceProblem(solid.points, solid.divisions[d]);
        if (problem.empty()) {
            problem = OrientationProblem(solid.points, solid.divisions[d]);
        }
        if (!problem.empty()) {
            found += (found.empty() ? "" : "\n") + DivisionName(d) + ": " + problem;
        }
    }
    if (!found.empty()) {
        *error = found;
        return false;
    }
    BoardMesh mesh;
    StoredObject stored;
    if (!ToBoardMesh(solid, mesh, error) || !StoreMesh(mesh, stored, error) ||
        !WriteFileBytes(path, EncodeObject(stored), error)) {
        return false;
    }
    if (!VerifyFile(path, error)) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

bool DescribeObjectFile(const std::string& path, std::ostream& out) {
    BoardObject object;
    std::string reason;
    if (!ReadObjectFile(path.c_str(), object, &reason)) {
        out << path << ": cannot be loaded: " << reason << "\n"
            << "  the program logs: "
            << "ERROR 0006: Cannot load object"
            << "\n";
        return false;
    }
    out << "Name: " << Utf16ToUtf8(object.name) << "\n"
        << "Points: " << object.pointCount << "\n"
        << "Subdivision  Triangles  Quadrilaterals  Pentagons  Hexagons  Most neighbours\n";
    std::vector<std::string> problems;
    for (std::uint32_t d = 0; d < DIVISION_COUNT; ++d) {
        BuiltBoard built;
        std::vector<BuildProblem> found;
        AssembleBoard(object, d, BuiltInDecoders(), built, found, true);
        out << std::left << std::setw(13) << d + 1 << std::setw(11) << object.triangleCount[d]
            << std::setw(16) << object.quadCount[d] << std::setw(11) << object.pentagonCount[d]
            << std::setw(10) << object.hexagonCount[d] << built.largestNeighbourCount << "\n";
        for (const BuildProblem& problem : found) {
            problems.push_back(DivisionName(d) + ": " + ProblemText(problem));
        }
    }
    if (problems.empty()) {
        out << "The program builds every subdivision.\n";
        return true;
    }
    out << "The program refuses:\n";
    for (const std::string& problem : problems) {
        out << "  " << problem << "\n";
    }
    return false;
}
