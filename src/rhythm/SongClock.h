#pragma once
// Song time: where the music is, in seconds from its first sample, as a function of host time,
// plus the audio offset. The music position comes from the audio device's smoothed playback clock
// (an audio source's elapsed time), so the same mapping converts input timestamps: a tap is judged
// at the song position of the moment it happened, whatever frame reads it.
#include <functional>
#include <optional>

namespace rhythm {

class SongClock {
public:
    // Seconds of music played by host time `hostTime`.
    using PositionFunction = std::function<double(double hostTime)>;

    // Starts following `position`, with `offsetSeconds` added.
    void Begin(PositionFunction position, double offsetSeconds);
    // No song: At() reads 0 and Running() is false.
    void End();
    bool Running() const { return static_cast<bool>(position_); }

    // Song seconds at `hostTime` (any time, past ones included: input timestamps).
    double At(double hostTime) const;
    // Song seconds for drawing a frame shown at `hostTime`; never less than the previous value.
    double Display(double hostTime);
    double Offset() const { return offset_; }

private:
    PositionFunction position_;
    double offset_ = 0;
    std::optional<double> lastDisplay_;
};

}  // namespace rhythm
