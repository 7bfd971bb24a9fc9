#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "base/LogMessages.h"
#include "base/TextBuffer.h"
#include "board/BoardBuilder.h"
#include "board/ObjectLibrary.h"

std::uint32_t ObjectLibrary::Build(std::int32_t index, std::uint32_t division) {
    if (objectCount == 0) {
        LogLine(LOG_BUILD_NO_OBJECTS);
        return 0;
    }
    if (index < 0 || static_cast<std::uint32_t>(index) >= objectCount) {
        LogLine(LOG_BUILD_BAD_INDEX);
        return 0;
    }
    const BoardObject& object = *objects[static_cast<std::size_t>(index)];
    const Decoder* decoders = CurrentDecoders();

    // Everything is made aside first, so a refused build leaves the board in
    // play untouched.
    BuiltBoard built;
    std::vector<BuildProblem> problems;
    bool assembled = false;
    if (PreparedFor(index, division, decoders)) {
        assembled = prepared.assembled;
        built = std::move(prepared.board);
        problems = std::move(prepared.problems);
    } else {
        assembled = AssembleBoard(object, division, decoders, built, problems);
    }
    prepared = PreparedBuild();
    if (!assembled) {
        LogLine(problems.empty() ? LOG_CELL_MEMORY : problems.front().line);
        return 0;
    }
    board.name = &object.name;
    board.vertices.swap(built.vertices);
    board.cells.swap(built.cells);
    board.cellCount = static_cast<std::uint32_t>(board.cells.size());
    board.geometryStamp = NewGeometryStamp();

    // The choice is the user's; tools and tests without one only get the
    // board.
    if (user != nullptr) {
        user->BoardChosen(object.name, division, current, index);
    }
    current = index;
    return 1;
}

const Decoder* ObjectLibrary::CurrentDecoders() const {
    return user != nullptr ? user->BoardDecoders() : BuiltInDecoders();
}

bool ObjectLibrary::PreparedFor(std::int32_t index, std::uint32_t division,
                                const Decoder* decoders) const {
    return prepared.held && prepared.index == index && prepared.division == division &&
           prepared.decoders == decoders &&
           std::equal(prepared.decoderSlots.begin(), prepared.decoderSlots.end(), decoders);
}

// The first exact match, else the first object.
std::int32_t ObjectLibrary::IndexByName(const char16_t* name) const {
    const char16_t* wanted = name != nullptr ? name : u"";
    for (std::uint32_t i = 0; i < objectCount; ++i) {
        if (SameText(objects[i]->name.c_str(), wanted)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

std::uint32_t ObjectLibrary::BuildByName(const char16_t* name, std::uint32_t division) {
    if (objectCount == 0) {
        LogLine(LOG_OBJECT_LIST_EMPTY);
        return 0;
    }
    if (division >= DIVISION_COUNT) {
        division = 2;
    }
    return Build(IndexByName(name), division);
}

void ObjectLibrary::PrepareByName(const char16_t* name, std::uint32_t division) {
    prepared = PreparedBuild();
    if (objectCount == 0) {
        return;
    }
    if (division >= DIVISION_COUNT) {
        division = 2;
    }
    prepared.index = IndexByName(name);
    prepared.division = division;
    prepared.decoders = CurrentDecoders();
    std::copy(prepared.decoders, prepared.decoders + DECODER_SLOTS, prepared.decoderSlots.begin());
    prepared.assembled = AssembleBoard(*objects[static_cast<std::size_t>(prepared.index)], division,
                                       prepared.decoders, prepared.board, prepared.problems);
    prepared.held = true;
}

std::uint32_t ObjectLibrary::Rebuild(std::uint32_t division) {
    if (user != nullptr) {
        BuildByName(user->ChosenBoardName(), division);
    } else if (objectCount != 0) {
        BuildByName(objects[static_cast<std::size_t>(current)]->name.c_str(), division);
    } else {
        BuildByName(u"", division);
    }
    return 1;
}
