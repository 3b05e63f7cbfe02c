#pragma once
// Flashes that pop up at random: for as many frames as it takes to pass `duration` seconds, the
// flash is on, in a new random colour and at a new random local place each frame (x a whole
// number from -8 to 7, y anywhere from -5 to 5); then it is off for a random 0 to 0.3 s, and
// again. Runs while the component is enabled; disabling it ends the sequence and clears `time`.
// FlashLight and FlashLight2 say what is flashed. With "reduce flashing" on, each flash instead
// fades in and out over kSoftFade seconds and changes colour and place only while dark.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/task/Routine.h"

class FlashSequence : public engine::Component {
public:
    // Length of one flash, and the time spent in the current one.
    float duration = 0.06f;
    float time = 0;

    static constexpr int kMinX = -8, kMaxX = 7;
    static constexpr float kMinY = -5, kMaxY = 5;
    static constexpr float kMaxRest = 0.3f;
    static constexpr float kSoftFade = 0.8f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Switches what is flashed on or off.
    virtual void SetLit(bool lit) = 0;
    // Gives what is flashed a colour (red, green and blue random; the alpha is the flasher's own).
    virtual void Paint(float r, float g, float b) = 0;
    // How bright what is flashed is, 0..1 of its full flash (soft flashes only).
    virtual void SetLevel(float level) = 0;
    // `field`, or the T on this object when it is empty (it may be added after this component).
    template <class T>
    T* OwnOr(T*& field) {
        if (!field) field = GetComponent<T>();
        return field;
    }

private:
    engine::Routine Run();
    engine::Routine SoftFlash();
    void PaintAndPlace();
    engine::RoutineHandle routine_;
};
