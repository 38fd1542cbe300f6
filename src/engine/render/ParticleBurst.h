#pragma once
// A burst of small pictures (stars, confetti) or coloured dots: Play() throws count particles out from the
// object's position; they fly, fall a little, spin and fade over lifetime seconds. Sizes and speeds are in
// the units of the object's parent (canvas units on a canvas, world units outside).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ParticleBurst : public Component {
public:
    ENGINE_CLONEABLE(ParticleBurst)
    ParticleBurst();

    std::string picture;  // e.g. "Icons/star"; empty: round dots of the colours
    std::vector<Color> colors{Color::FromHex(0xE69F00), Color::FromHex(0x56B4E9), Color::FromHex(0x009E73),
                              Color::FromHex(0xF0E442), Color::FromHex(0xCC79A7)};
    int count = 24;
    float lifetime = 1;
    float speed = 700;        // initial speed, units per second
    float speedSpread = 0.5f;  // fraction of random variation
    float gravity = 900;      // downward acceleration, units per second squared
    float size = 36;
    float spin = 360;  // degrees per second at most
    bool playOnAwake = false;
    int sortingOrder = 0;  // outside a canvas: its place in the camera's pass

    struct Particle {
        Vector2 position;  // relative to the burst's position, in its parent's units
        Vector2 velocity;
        float rotation = 0, angularVelocity = 0;
        float age = 0;
        float size = 0;
        Color color;
    };

    void Play();
    void Stop();
    bool IsPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
};

}  // namespace engine
