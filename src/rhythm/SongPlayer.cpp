#include "rhythm/SongPlayer.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "rhythm/Autoplayer.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/JudgementFeedback.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/ScoreRule.h"
#include "rhythm/Statistics.h"

namespace rhythm {

void SongPlayer::Awake() {
    // The command line's settings, unless the scene changes them before the first Play.
    audioOffset = RhythmSettings::audioOffset;
    autoplay = RhythmSettings::autoplayHitRate;
    autoplaySpread = RhythmSettings::autoplaySpread;
    autoplaySeed = RhythmSettings::autoplaySeed;
    source_ = GetComponent<engine::AudioSource>();
    if (!source_) source_ = &Owner().AddComponent<engine::AudioSource>();
}

void SongPlayer::OnDestroy() {
    playing_ = false;
    clock_.End();
}

void SongPlayer::Play(const SongItem& song) {
    if (playing_) Stop();
    if (!source_) source_ = &Owner().AddComponent<engine::AudioSource>();
    // The pool is made at the first Play, once the scene has set the note parent.
    if (!pool_) pool_ = std::make_unique<NotePool>(noteParent ? *noteParent : Owner());
    song_ = song;
    if (song_.IsEmpty()) return;
    judge_ = std::make_unique<Judge>(*song_.chart);
    judge_->onJudged = [this](const Judgement& j) { OnJudged(j); };
    judge_->onLongStarted = [this](int note) { OnLongStarted(note); };
    views_.assign(song_.chart->notes.size(), nullptr);
    active_.clear();
    pool_->ReleaseAll();
    input_ = std::make_unique<LaneInput>(layout);
    input_->SetLaneKeys(RhythmSettings::laneKeys);
    plan_.clear();
    planNext_ = 0;
    if (autoplay) plan_ = Autoplayer::Plan(*song_.chart, *autoplay, autoplaySeed, autoplaySpread);
    spawnNext_ = 0;
    displayTime_ = 0;
    if (feedback) feedback->Clear();
    playing_ = true;
    StartClock();
    PlaceNotes();
}

void SongPlayer::StartClock() {
    const double playHost = engine::Time::UnscaledSeconds();
    if (song_.music) {
        source_->SetClip(song_.music);
        source_->SetLoop(false);
        source_->SetVolume(RhythmSettings::musicVolume);
        source_->Play();
        engine::AudioSource* source = source_;
        clock_.Begin([source](double host) { return source->ElapsedAt(host); }, audioOffset);
    } else {
        // A chart without music (silent runs) keeps time on the world's clock, which stands still
        // while the world is paused (as the music would be held). A host moment maps to world time
        // through the current frame: exactly the world time for the frame's own moment.
        auto world = [](double host) {
            return engine::Time::WorldUnscaledSeconds() - (engine::Time::UnscaledSeconds() - host);
        };
        clock_.Begin([world, playWorld = world(playHost)](
                         double host) { return std::max(0.0, world(host) - playWorld); },
                     audioOffset);
    }
}

void SongPlayer::Stop() {
    if (playing_) Finish(true);
}

double SongPlayer::Lead() const {
    if (presentationLead >= 0) return presentationLead;
    return std::clamp(static_cast<double>(engine::Time::UnscaledDeltaTime()), 0.0, 0.05);
}

void SongPlayer::Update() {
    // A paused world's song is held at its sample: nothing is judged, keys pressed meanwhile
    // belong to the pause menu.
    if (!playing_ || engine::Time::WorldPaused()) return;
    // Every input taken this frame happened by the frame's start; so did every miss decided here.
    const double pollHost = engine::Time::UnscaledSeconds();
    const double pollSong = clock_.At(pollHost);
    SpawnThrough(pollSong + ScoreRule::kBadWindow);  // every note an input could reach
    ApplyInputs(pollSong);
    if (!playing_) return;  // a listener stopped the song
    judge_->Advance(pollSong);
    if (!playing_) return;
    displayTime_ = clock_.Display(pollHost + Lead());
    SpawnThrough(displayTime_ + layout.LeadTime());
    PlaceNotes();
    // The end: the song time reached the music's length, or the music itself ended (with a
    // negative audio offset the song time never reaches the length).
    const bool musicEnded = song_.music && !source_->IsPlaying();
    if (pollSong >= song_.chart->length || musicEnded) Finish(false);
}

void SongPlayer::ApplyInputs(double pollSong) {
    auto heldChanged = [this](const LaneInputEvent& e) {
        if (feedback && e.kind != LaneInputEvent::Kind::Swipe)
            feedback->SetLaneHeld(e.lane, e.kind == LaneInputEvent::Kind::Press);
    };
    if (autoplay) {
        for (; planNext_ < plan_.size() && plan_[planNext_].time <= pollSong && playing_;
             ++planNext_) {
            heldChanged(plan_[planNext_]);
            judge_->Apply(plan_[planNext_]);
        }
        return;
    }
    for (TimedInput& t : input_->Translate(engine::Input::EventsThisFrame())) {
        if (!playing_) return;
        t.input.time = clock_.At(t.hostTime) - RhythmSettings::inputOffset;
        heldChanged(t.input);
        judge_->Apply(t.input);
    }
}

NoteView& SongPlayer::ViewFor(int note) {
    if (!views_[static_cast<size_t>(note)])
        SpawnThrough(song_.chart->notes[static_cast<size_t>(note)].time);
    if (!views_[static_cast<size_t>(note)]) Spawn(note);  // judged after it had left: show it again
    return *views_[static_cast<size_t>(note)];
}

void SongPlayer::SpawnThrough(double noteTime) {
    const auto& notes = song_.chart->notes;
    while (spawnNext_ < notes.size() && notes[spawnNext_].time <= noteTime) {
        Spawn(static_cast<int>(spawnNext_));
        ++spawnNext_;
    }
}

void SongPlayer::Spawn(int note) {
    NoteView& view = pool_->Acquire();
    view.Show(note, song_.chart->notes[static_cast<size_t>(note)]);
    view.Place(displayTime_, layout);
    views_[static_cast<size_t>(note)] = &view;
    active_.push_back(&view);
    onNoteCreated.Invoke(view.Owner());
}

void SongPlayer::Retire(NoteView& view) {
    const int note = view.NoteIndex();
    if (note >= 0 && static_cast<size_t>(note) < views_.size() &&
        views_[static_cast<size_t>(note)] == &view)
        views_[static_cast<size_t>(note)] = nullptr;
    std::erase(active_, &view);
    pool_->Release(view);
}

void SongPlayer::OnJudged(const Judgement& j) {
    if (!playing_) return;  // a listener stopped the song in the middle of a judge's pass
    const ChartNote& note = song_.chart->notes[static_cast<size_t>(j.note)];
    NoteView& view = ViewFor(j.note);
    if (statistics) statistics->Record(j);
    onJudgement.Invoke(j);
    if (comboDisplay && statistics) comboDisplay->Show(statistics->combo);
    const bool alreadyMissed = view.GetPhase() == NoteView::Phase::Missed;
    if (feedback && !alreadyMissed) feedback->Show(note.lane, j.grade);
    if (j.grade == Grade::Miss) {
        if (alreadyMissed) return;  // an unplayed long note's second miss
        view.SetPhase(NoteView::Phase::Missed);
        onNoteMissed.Invoke(view.Owner());
        return;
    }
    const bool holdBegins = note.type == NoteType::Long && j.part == NotePart::Head;
    if (holdBegins) {
        view.SetPhase(NoteView::Phase::Holding);
        return;
    }
    onNoteHit.Invoke(view.Owner(), j.grade);
    if (playing_) Retire(view);
}

void SongPlayer::OnLongStarted(int note) {
    if (NoteView* view = views_[static_cast<size_t>(note)]) onLongNoteStarted.Invoke(view->Owner());
}

void SongPlayer::PlaceNotes() {
    for (size_t i = 0; i < active_.size();) {
        NoteView& view = *active_[i];
        if (view.GetPhase() == NoteView::Phase::Missed && !view.OnScreen(displayTime_, layout)) {
            Retire(view);
            continue;
        }
        view.Place(displayTime_, layout);
        ++i;
    }
}

void SongPlayer::Finish(bool stopMusic) {
    playing_ = false;
    if (stopMusic && source_) source_->Stop();
    clock_.End();
    for (NoteView* view : std::vector<NoteView*>(active_)) Retire(*view);
    if (feedback) feedback->Clear();
    onSongFinished.Invoke();
}

}  // namespace rhythm
