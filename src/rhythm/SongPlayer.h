#pragma once
// Plays one song item at a time: its music through an audio source on this object, its notes
// scrolling down the playfield, the player's (or the autoplayer's) inputs judged against the song
// clock, and the results booked in the statistics. Raises the events the game binds to.
//
// Every input is judged at its own timestamp converted to song time; misses are decided by the
// song time at which the frame read its input, so neither depends on the frame rate. Notes are
// drawn at the song time of the moment the frame will be shown (now + one frame by default).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "rhythm/Judge.h"
#include "rhythm/LaneInput.h"
#include "rhythm/NotePool.h"
#include "rhythm/PlayfieldLayout.h"
#include "rhythm/SongClock.h"
#include "rhythm/SongItem.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace rhythm {

class ComboDisplay;
class JudgementFeedback;
class Statistics;

class SongPlayer : public engine::Component {
public:
    // Raised once when a song ends by itself or is stopped.
    engine::Event<> onSongFinished;
    // A note object was (re)used for a new note; its sprites are fresh, its name is "Note".
    engine::Event<engine::SceneObject&> onNoteCreated;
    // A note was played: a tap or swipe at its hit, a long note at its release.
    engine::Event<engine::SceneObject&, Grade> onNoteHit;
    // A note was missed (a long note released far too early counts too). Each note raises
    // exactly one of onNoteHit and onNoteMissed.
    engine::Event<engine::SceneObject&> onNoteMissed;
    // A long note's press was accepted; the hold begins.
    engine::Event<engine::SceneObject&> onLongNoteStarted;
    // Every verdict of the judge, with its timing error (logs, tests, replays).
    engine::Event<const Judgement&> onJudgement;

    // Wiring (the playfield builder sets these).
    Statistics* statistics = nullptr;
    ComboDisplay* comboDisplay = nullptr;
    JudgementFeedback* feedback = nullptr;
    engine::SceneObject* noteParent = nullptr;  // notes become its children; this object if null
    PlayfieldLayout layout;
    // Seconds from a frame's start to when it is shown; negative: the last frame's length.
    double presentationLead = -1;
    // Autoplay hit rate for the next Play (empty: the player plays); see Autoplayer.
    std::optional<double> autoplay;
    uint64_t autoplaySeed = 1;
    double autoplaySpread = 0;  // seconds
    // Audio offset for the next Play, seconds.
    double audioOffset = 0;
    // (Awake copies autoplay, its seed and spread, and the audio offset from RhythmSettings.)

    // Plays `song` from time 0; a song already playing is stopped first (raising its event).
    void Play(const SongItem& song);
    // Ends the song now and raises onSongFinished; nothing when no song plays.
    void Stop();
    bool IsPlaying() const { return playing_; }

    // Song seconds of the last frame's picture.
    double SongTime() const { return displayTime_; }
    const SongItem& Current() const { return song_; }
    // The judge of the current song (null before the first Play).
    const Judge* GetJudge() const { return judge_.get(); }
    // Note objects showing a note now.
    size_t NotesOnScreen() const { return active_.size(); }
    const std::vector<NoteView*>& ActiveNotes() const { return active_; }
    NotePool* Pool() const { return pool_.get(); }
    LaneInput* Input() const { return input_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartClock();
    void ApplyInputs(double pollSongTime);
    void OnJudged(const Judgement& j);
    void OnLongStarted(int note);
    NoteView& ViewFor(int note);
    // Shows every note due by song time `noteTime` that is not shown yet.
    void SpawnThrough(double noteTime);
    void Spawn(int note);
    void Retire(NoteView& view);
    void PlaceNotes();
    void Finish(bool stopMusic);
    double Lead() const;

    SongItem song_;
    std::unique_ptr<Judge> judge_;
    std::unique_ptr<NotePool> pool_;
    std::unique_ptr<LaneInput> input_;
    SongClock clock_;
    engine::AudioSource* source_ = nullptr;
    std::vector<NoteView*> views_;  // per chart note while it is shown
    std::vector<NoteView*> active_;
    std::vector<LaneInputEvent> plan_;  // autoplay inputs, song time
    size_t planNext_ = 0;
    size_t spawnNext_ = 0;
    bool playing_ = false;
    double displayTime_ = 0;
};

}  // namespace rhythm
