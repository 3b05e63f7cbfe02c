/*
 * Checks that ColorfulNotesHandler gives a note a drawn entry's colour and name, then counts hits
 * by that name. The fixture builds displays, a handler and a note inside a headless host, and each
 * test calls OnNoteInit or OnNoteTriggered directly. Displays must be created before Handler runs,
 * because its single frame is when labels are found. The note's name is the only link between the
 * two calls, so a test can choose the entry to be hit by naming an object itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/cast/ColorfulNotesHandler.h"

using namespace engine;

namespace {
const Color kArrow{0.9f, 0.9f, 0.2f, 1};

class ColorfulNotesTest : public ::testing::Test {
protected:
    HeadlessHost host;

    // A display: a panel with an image and a label among its children.
    SceneObject& Display(const std::string& name) {
        auto& panel = SceneObject::Create(name);
        SceneObject::Create("Swatch", &panel).AddComponent<UIImage>();
        auto& text = SceneObject::Create("Count", &panel);
        text.AddComponent<RectTransform>();
        // The "?" differs from the "-" that Start writes, so a display the handler never reached
        // would show up in the tests.
        text.AddComponent<UILabel>("?");
        return panel;
    }

    ColorfulNotesHandler& Handler(std::vector<ColorEntry> entries) {
        auto& h = SceneObject::Create("Colours").AddComponent<ColorfulNotesHandler>();
        h.randomColors = std::move(entries);
        // The entries have to be in place before this frame, or Start would find no labels to
        // bind.
        host.StepFrame();  // Start finds the labels
        return h;
    }

    // A note like the rhythm engine's: a head sprite, a hold child, and a swipe arrow.
    SceneObject& Note() {
        auto& note = SceneObject::Create("Note");
        note.AddComponent<SpriteRenderer>();
        auto& hold = SceneObject::Create("Hold", &note);
        hold.AddComponent<SpriteRenderer>();
        // The hold part is inactive here, so colouring has to reach inactive children as well.
        hold.SetActive(false);
        SceneObject::Create("Swipe Indicator", &note)
            .AddComponent<SpriteRenderer>()
            .SetColor(kArrow);
        return note;
    }

    static UILabel& LabelOf(SceneObject& display) {
        return *display.GetComponentInChildren<UILabel>();
    }
};
}  // namespace

TEST_F(ColorfulNotesTest, DisplaysStartWithADashInTheirColour) {
    auto& red = Display("Red");
    auto& h = Handler({{"red", {1, 0, 0, 1}, &red}});
    EXPECT_EQ(LabelOf(red).Text(), "-");
    EXPECT_EQ(h.randomColors[0].label, &LabelOf(red));
    EXPECT_EQ(red.GetComponentInChildren<UIImage>()->GetColor(), (Color{1, 0, 0, 1}));
}

TEST_F(ColorfulNotesTest, ANoteTakesTheDrawnColourAndNameButItsSwipeArrowKeepsItsOwn) {
    // An alpha of 0.8 tells a full colour copy from one that keeps the sprite's own opaque alpha.
    const Color green{0, 1, 0, 0.8f};
    auto& h = Handler({{"green", green, nullptr}});
    SceneObject& note = Note();
    h.OnNoteInit(note);
    EXPECT_EQ(note.Name(), "green");
    EXPECT_EQ(note.GetComponent<SpriteRenderer>()->GetColor(), green) << "alpha included";
    EXPECT_EQ(note.FindChild("Hold")->GetComponent<SpriteRenderer>()->GetColor(), green);
    EXPECT_EQ(note.FindChild("Swipe Indicator")->GetComponent<SpriteRenderer>()->GetColor(),
              kArrow);
}

TEST_F(ColorfulNotesTest, AReusedNoteIsColouredAndNamedAgainAtEachCreation) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto& h = Handler({{"red", red, nullptr}, {"blue", blue, nullptr}});
    // A fixed seed makes the 40 draws repeatable, so seeing both entries does not depend on the
    // run.
    Random::InitState(3);
    SceneObject& note = Note();
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        note.SetName("Note");  // what the engine does on each re-use
        h.OnNoteInit(note);
        seen.insert(note.Name());
        // Name and colour must come from the same draw; a note named "red" with the blue colour
        // fails here.
        EXPECT_EQ(note.GetComponent<SpriteRenderer>()->GetColor(),
                  note.Name() == "red" ? red : blue);
    }
    EXPECT_EQ(seen.size(), 2u) << "both entries are drawn";
}

TEST_F(ColorfulNotesTest, HitsCountOnTheFirstEntryOfTheirName) {
    auto& first = Display("First");
    auto& twin = Display("Twin");
    auto& other = Display("Other");
    // Two entries share the name "pink". Two hits take the first from 0 to 2, while its twin stays
    // at "-".
    auto& h = Handler({{"pink", {1, 0.5f, 0.5f, 1}, &first},
                       {"pink", {1, 0, 1, 1}, &twin},
                       {"cyan", {0, 1, 1, 1}, &other}});
    auto& note = SceneObject::Create("pink");
    h.OnNoteTriggered(note);
    EXPECT_EQ(LabelOf(first).Text(), "1");
    h.OnNoteTriggered(note);
    EXPECT_EQ(LabelOf(first).Text(), "2");
    EXPECT_EQ(LabelOf(twin).Text(), "-");
    EXPECT_EQ(LabelOf(other).Text(), "-");
    // "Note" matches no entry, so the third hit is dropped and the counts still add up to 2 + 0 +
    // 0.
    note.SetName("Note");
    h.OnNoteTriggered(note);
    EXPECT_EQ(h.randomColors[0].count + h.randomColors[1].count + h.randomColors[2].count, 2);
}

TEST_F(ColorfulNotesTest, WithNoColoursANoteIsLeftAlone) {
    // With an empty list there is nothing to draw or to count, and both calls must return without
    // touching the note.
    auto& h = Handler({});
    SceneObject& note = Note();
    h.OnNoteInit(note);
    h.OnNoteTriggered(note);
    EXPECT_EQ(note.Name(), "Note");
    EXPECT_EQ(note.GetComponent<SpriteRenderer>()->GetColor(), Color::White());
}
