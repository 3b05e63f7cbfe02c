#pragma once
// Binds the cast to the rhythm engine: every dancer strikes a new pose on a hit and a fail pose on
// a miss, the actors check their thresholds on every score change, and (when given) the note
// colours take each new note and count each hit.
#include "game/cast/StageSet.h"
#include "rhythm/Playfield.h"

class ColorfulNotesHandler;

void BindCastToRhythm(const StageSet& set, const rhythm::Playfield& field,
                      ColorfulNotesHandler* colours = nullptr);
