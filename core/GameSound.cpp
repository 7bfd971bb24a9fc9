#include "core/Rules.h"

void Rules::PlaySample(PlayState& play, std::uint32_t sample, bool loop) {
    if (play.sound == 0) {
        return;
    }
    if (loop) {
        play.host->SamplePlayEx(sample, 0, -1, -1, 0, 1);
    } else {
        play.host->SamplePlay(sample);
    }
}

void Rules::SwitchSound(PlayState& play, bool on) {
    play.sound = on ? 1 : 0;
    if (!on) {
        play.host->SampleStop(gameSample);
        play.host->SampleStop(victorySample);
        play.host->SampleStop(destroySample);
        return;
    }
    // The music belongs to a dealt game until it is won or lost; the short
    // sounds of an ending are not worth replaying late.
    if (play.state != 0 && play.board != nullptr && play.board->IsReady()) {
        PlaySample(play, gameSample, true);
    }
}
