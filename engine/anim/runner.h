#pragma once

// The one update pass that every animation component of this module advances in.
// Components join it while they are active and enabled; the pass hands each the
// frame's scaled and unscaled delta, so each picks its own clock.
namespace eng::anim::detail {

enum class Stage {
    Update,  // clips, skeletons, particles: after the scene's own updates
    Late,    // trails: after tweens moved things this frame, before layout and drawing
};

class Ticker {
public:
    virtual void Tick(float dt, float unscaledDt) = 0;

protected:
    Ticker() = default;
    // a copy (Instantiate) starts outside the pass
    Ticker(const Ticker&) {}
    Ticker& operator=(const Ticker&) { return *this; }
    ~Ticker();

    // Also the entry that puts the pass back into the loop after a loop reset: players
    // call it whenever they start something.
    void Join(Stage stage);
    void Leave();
    bool Joined() const { return slot_ >= 0; }

private:
    friend struct Pass;
    int slot_ = -1;
    Stage stage_ = Stage::Update;
};

}  // namespace eng::anim::detail
