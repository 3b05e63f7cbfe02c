/*
 * Plays songs through a complete playfield on a headless host and checks the events, statistics
 * and note objects that result. A test hands a song to the player, steps host time on, and reads
 * the counters that the fixture's listeners fill. Input comes either from autoplay or from
 * scripted keys and drags stamped with host time, which PlayNow's return value ties to song time
 * 0. Listeners run within the player's own update, so some tests stop the player or change notes
 * from inside them.
 */
#include "rhythm/SongPlayer.h"

#include <gtest/gtest.h>

#include <set>

#include "PlayfieldFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextLabel.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/NoteView.h"
#include "rhythm/SongLibrary.h"

namespace rhythm {
namespace {

using testing::Long;
using testing::PlayfieldTest;
using testing::Swipe;
using testing::Tap;

TEST_F(PlayfieldTest, PerfectAutoplayOfARealSongScoresTheChartMaximumAndFinishesOnce) {
    const SongItem song = SongLibrary::Load(1);
    ASSERT_TRUE(song.music);
    player->autoplay = 1.0;
    PlayNow(song);
    RunToEnd();
    EXPECT_EQ(finished, 1);
    EXPECT_GE(player->SongTime(), song.Length() - 0.05);
    EXPECT_EQ(field.statistics->score, song.chart->MaxScore());
    EXPECT_EQ(field.statistics->bestCombo, song.chart->JudgementCount());
    // One hit event per note, while the statistics count judgements: a long note raises a single
    // event for its two verdicts.
    EXPECT_EQ(hits.size(), song.chart->notes.size());
    EXPECT_EQ(missed, 0);
    host->AdvanceSeconds(1);
    EXPECT_EQ(finished, 1) << "raised once";
}

TEST_F(PlayfieldTest, SongWithANegativeAudioOffsetStillEndsWithItsMusic) {
    const SongItem song = SongLibrary::Load(1);
    player->audioOffset = -0.080;
    player->autoplay = 1.0;
    PlayNow(song);
    // RunToEnd gives up after 200 host seconds, so a song that did not end would show up as
    // finished being 0 in the next check.
    RunToEnd();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(field.statistics->score, song.chart->MaxScore()) << "autoplay plays in song time";
}

TEST_F(PlayfieldTest, StoppingFromAHitListenerBooksNothingMore) {
    // The fixture's own hit listener was added first, so the hit is recorded before this one stops
    // the player.
    player->onNoteHit.AddListener([this](engine::SceneObject&, Grade) { player->Stop(); });
    player->autoplay = 1.0;
    // The first two taps lie a microsecond apart and so fall due in the same 1/60 s step. The
    // second must not be booked once the first has stopped the song, neither as a hit nor as a
    // miss.
    PlayNow(Silent({Tap(0, 1.0), Tap(1, 1.0 + 1e-6), Tap(2, 1.5)}, 3.0));
    RunToEnd(5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(field.statistics->Count(Grade::Perfect) + field.statistics->misses, 1);
}

TEST_F(PlayfieldTest, StopEndsTheSongEarlyAndRaisesTheEventOnce) {
    const SongItem song = SongLibrary::Load(3);
    PlayNow(song);
    host->AdvanceSeconds(10);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_GT(player->NotesOnScreen(), 0u);
    // Two calls in a row, with notes still on screen: the first ends the song and hands its notes
    // back to the pool, the second must find nothing to do.
    player->Stop();
    player->Stop();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->NotesOnScreen(), 0u);
    EXPECT_EQ(player->Pool()->InUse(), 0u);
    host->AdvanceSeconds(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayfieldTest, StopFromASongFinishedListenerOrTwiceInAFrameStaysOneEvent) {
    // Stop is called here while the finished event is still being raised, so the player must
    // already count as stopped or the event would be raised again from within itself.
    player->onSongFinished.AddListener([this] { player->Stop(); });
    PlayNow(Silent({Tap(0, 1.0)}, 2.0));
    RunToEnd(5);
    host->AdvanceSeconds(0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayfieldTest, NoteThatPassesIsMissedAndScrollsOff) {
    PlayNow(Silent({Tap(1, 1.0), Long(2, 1.5, 2.0)}, 4.0));
    // 1.13 s is 130 ms after the tap, still inside the 135 ms window; the next 30 ms take it past.
    host->AdvanceSeconds(1.0 + 0.13);
    EXPECT_EQ(missed, 0);
    host->AdvanceSeconds(0.03);
    EXPECT_EQ(missed, 1);
    EXPECT_EQ(field.statistics->misses, 1);
    EXPECT_FALSE(field.combo->Visible());
    // Now at 1.76 s, beyond 1.635, where the long note's head window closed. Its end at 2.0 has
    // not come yet, but both ends are already booked: 1 + 2 = 3 misses.
    host->AdvanceSeconds(0.6);
    EXPECT_EQ(missed, 2) << "an unplayed long note is one missed note";
    EXPECT_EQ(field.statistics->misses, 3) << "both of its ends";
    // This reaches 3.26 s, short of the song's 4 s, so the notes have left by scrolling off and
    // not through the end of the song.
    host->AdvanceSeconds(1.5);
    EXPECT_EQ(player->NotesOnScreen(), 0u) << "missed notes leave the screen";
}

TEST_F(PlayfieldTest, LongNoteIsHeldByItsKeyAndJudgedAtPressAndRelease) {
    const double zero = PlayNow(Silent({Long(2, 1.0, 2.0), Long(2, 3.0, 4.0)}, 5.0));
    // The last argument is how long the key is held: 1.010 + 0.95 = 1.96, 40 ms before the end at
    // 2.0, which is Great.
    engine::ScriptedInput::KeyPress(zero + 1.010, engine::Key::J, 0.95);  // released 40 ms early
    engine::ScriptedInput::KeyPress(zero + 3.0, engine::Key::J, 1.5);     // held through
    host->AdvanceSeconds(1.5);
    // At 1.5 s the note is being held: its start has been announced, but the hit event waits for
    // the tail.
    EXPECT_EQ(longStarts, 1);
    EXPECT_TRUE(hits.empty());
    host->AdvanceSeconds(1.0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], Grade::Great);
    host->AdvanceSeconds(1.6);
    EXPECT_EQ(longStarts, 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1], Grade::Perfect);
    // Both heads and the second tail; the first tail was the Great.
    EXPECT_EQ(field.statistics->Count(Grade::Perfect), 3);
}

TEST_F(PlayfieldTest, SwipesByArrowKeyAndByDragInTheArrowsDirection) {
    const double zero =
        PlayNow(Silent({Swipe(SwipeDirection::Left, 1.0), Swipe(SwipeDirection::Up, 2.0)}, 3.0));
    engine::ScriptedInput::KeyPress(zero + 1.0, engine::Key::Left);
    // A drag upwards in the window (y grows downwards) across the threshold at 2.0 s.
    engine::ScriptedInput::Drag(zero + 1.95, {640, 500}, {640, 300}, 0.05, 5);
    host->AdvanceSeconds(2.5);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], Grade::Perfect);
    // The drag's time is that of the step which crosses the threshold, so no exact grade is asked
    // for.
    EXPECT_NE(hits[1], Grade::Miss);
    EXPECT_EQ(missed, 0);
}

TEST_F(PlayfieldTest, EachReuseOfANoteObjectRaisesANewCreatedEvent) {
    const SongItem song = SongLibrary::LoadChartOnly(2);
    player->autoplay = 1.0;
    PlayNow(song);
    RunToEnd();
    EXPECT_EQ(created.size(), song.chart->notes.size());
    // Holds because a note's object goes back to the pool when the note is done, so the pool grows
    // with the notes on screen at once and not with the song.
    EXPECT_LT(player->Pool()->Size(), song.chart->notes.size() / 4) << "objects are re-used";
    std::set<engine::SceneObject*> distinct(created.begin(), created.end());
    // As many different objects were seen as the pool holds, so each pooled object has served at
    // least one note.
    EXPECT_EQ(distinct.size(), player->Pool()->Size());
    // Every swipe note carries its arrow as a child named "Swipe Indicator".
    for (engine::SceneObject* o : distinct)
        EXPECT_NE(o->FindChild(NoteView::kSwipeIndicatorName), nullptr);
}

TEST_F(PlayfieldTest, ReusedNoteComesBackFresh) {
    std::vector<std::string> namesAtCreation;
    std::vector<engine::Color> colorsAtCreation;
    // Must be added before the listener below. Listeners run in the order they were added, so this
    // one sees the note as the pool hands it out; the other way round it would record "red" both
    // times.
    player->onNoteCreated.AddListener([&](engine::SceneObject& o) {
        namesAtCreation.push_back(o.Name());
        colorsAtCreation.push_back(o.GetComponent<engine::SpriteRenderer>()->GetColor());
    });
    // Then a listener recolours and renames each note, as the game's note colouring does.
    player->onNoteCreated.AddListener([](engine::SceneObject& o) {
        o.SetName("red");
        o.GetComponent<engine::SpriteRenderer>()->SetColor({1, 0, 0, 1});
    });
    player->autoplay = 1.0;
    // The two seconds between the taps let the first note finish and return its object before the
    // second is created.
    PlayNow(Silent({Tap(0, 0.5), Tap(1, 2.5)}, 3.5));
    RunToEnd(5);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0], created[1]) << "the second note re-uses the first one's object";
    EXPECT_EQ(namesAtCreation, (std::vector<std::string>{"Note", "Note"}));
    ASSERT_EQ(colorsAtCreation.size(), 2u);
    EXPECT_EQ(colorsAtCreation[1], colorsAtCreation[0]);
}

TEST_F(PlayfieldTest, ScoreChangedDeliversTheNewScoreAsDecimalText) {
    std::vector<std::string> texts;
    field.statistics->onScoreChanged.AddListener([&](const std::string& t) { texts.push_back(t); });
    player->autoplay = 1.0;
    PlayNow(Silent({Tap(0, 1.0), Tap(1, 1.5), Tap(2, 2.0)}, 3.0));
    RunToEnd(5);
    // One event per hit, each with the new total and not the points gained; a Perfect is worth
    // 100.
    EXPECT_EQ(texts, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(field.statistics->scoreDisplay->Text(), "300");
}

TEST_F(PlayfieldTest, ResetsZeroTheStatisticsAndHideTheComboWithoutAScoreEvent) {
    int scoreEvents = 0;
    field.statistics->onScoreChanged.AddListener([&](const std::string&) { ++scoreEvents; });
    player->autoplay = 1.0;
    // Three taps fall within the first second and the fourth at 3.0 is still ahead, so the combo
    // stands at 3 when the resets come.
    PlayNow(Silent({Tap(0, 0.5), Tap(1, 0.7), Tap(2, 0.9), Tap(3, 3.0)}, 4.0));
    host->AdvanceSeconds(1.0);
    EXPECT_TRUE(field.combo->Visible());
    EXPECT_EQ(field.combo->Shown(), 3);
    // Kept so that the check after the resets shows they raise no score event, although the
    // displayed text does change to 0.
    const int before = scoreEvents;
    field.statistics->Reset();
    field.combo->Reset();
    EXPECT_EQ(scoreEvents, before);
    EXPECT_FALSE(field.combo->Visible());
    EXPECT_EQ(field.statistics->score, 0);
    EXPECT_EQ(field.statistics->combo, 0);
    EXPECT_EQ(field.statistics->bestCombo, 0);
    EXPECT_EQ(field.statistics->misses, 0);
    EXPECT_EQ(field.statistics->scoreDisplay->Text(), "0");
    field.statistics->SetScore(1234);
    EXPECT_EQ(field.statistics->scoreDisplay->Text(), "1234");
}

TEST_F(PlayfieldTest, NotesAreDrawnAtTheSongTimeOfTheMomentTheFrameIsShown) {
    // The fixture sets the lead to 0, so this test needs its own value to see the effect.
    player->presentationLead = 0.010;
    const double zero = PlayNow(Silent({Tap(0, 2.0)}, 3.0));
    host->AdvanceSeconds(1.5);
    ASSERT_EQ(player->NotesOnScreen(), 1u);
    // Song time at the last step plus the lead, about 1.51 s. A note placed without the lead would
    // sit where it belongs 10 ms earlier and miss the tolerance below.
    const double shownAt = host->Now() - zero + 0.010;
    const float y = player->ActiveNotes()[0]->Owner().transform.Position().y;
    EXPECT_NEAR(y, player->layout.NoteY(2.0, shownAt), 1e-4);
}

}  // namespace
}  // namespace rhythm
