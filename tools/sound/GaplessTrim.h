#pragma once

#include <string>

// LAME writes into the first frame of its files how many samples of encoder
// delay lead the sound and how many samples of padding follow it; a gapless
// decoder drops both. Adding to those counts makes the decoder also drop
// frames we rendered only as context, which is how the game loop gets real
// music on both sides of its edges while it is encoded (so the encoder never
// sees a hard start or end there) and still decodes to exactly one round.
//
// Adds `lead` to the delay and `tail` to the padding of the MP3 file content
// in `file`, keeping the header's checksum right. Returns false, with a
// reason in `error`, when the file has no LAME header, its checksum does not
// match before the change, or the counts would not fit.
bool ExtendGaplessTrim(std::string& file, int lead, int tail, std::string& error);
