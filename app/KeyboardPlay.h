#pragma once

class Game;

// The keys that play without a mouse: a cell cursor that walks the surface.
// C turns it on or off, and the first cell key turns it on; the arrows move
// it to the neighbour nearest their screen direction (while it is off, and
// always with Shift, they turn the solid); Space or Return opens (on an
// opened number it chords), F flags, D chords; N or Tab puts it on the next
// cell to work on (a closed one, or a number with closed neighbours) and
// turns that to the front.
enum class PlayKey { Cursor, Left, Right, Up, Down, Open, Flag, Chord, Next };

// Carries out a key; returns whether the picture changed.
bool PressPlayKey(Game& game, PlayKey key, bool shift);
