#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

void ParticleBurst::Awake() {
    if (playOnAwake) Play();
}

void ParticleBurst::Play() {
    particles_.clear();
    int n = std::clamp(count, 0, 2000);
    particles_.reserve(n);
    for (int i = 0; i < n; ++i) {
        Particle p;
        // Evenly around the circle, jittered, so that a burst never clumps on one side.
        float angle = (i + Random::Range(-0.4f, 0.4f)) / std::max(1, n) * 6.2831853f;
        float v = speed * (1 + Random::Range(-speedSpread, speedSpread));
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.angularVelocity = Random::Range(-spin, spin);
        p.rotation = Random::Range(0.f, 360.f);
        p.size = size * Random::Range(0.75f, 1.25f);
        p.color = colors.empty() ? Color::White() : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        if (!picture.empty() && colors.empty()) p.color = Color::White();
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() { particles_.clear(); }

void ParticleBurst::Update() {
    if (particles_.empty()) return;
    float dt = Time::DeltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * std::pow(0.25f, dt);  // air drag: a quarter of the speed after a second
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [&](const Particle& p) { return p.age >= lifetime; }),
                     particles_.end());
}

}  // namespace engine
