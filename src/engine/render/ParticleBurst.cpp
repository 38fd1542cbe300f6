#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/DrawRegistry.h"
#include "engine/Random.h"
#include "engine/SceneWalker.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/backend/DrawList.h"

namespace engine {
namespace {

void drawParticles(const Component& c, DrawList& list, const WalkState& s) {
    const auto& burst = static_cast<const ParticleBurst&>(c);
    if (!burst.IsPlaying()) return;
    const Transform* parent = burst.transform->Parent();
    Vector3 origin = burst.transform->localPosition;
    float unit = (parent ? std::abs(parent->LossyScale().y) : 1.f) * s.PixelsPerUnit() * s.visual.scale;
    for (auto& p : burst.Particles()) {
        float life = burst.lifetime > 0 ? p.age / burst.lifetime : 1;
        float alpha = p.color.a * s.alpha * (1 - life * life);
        if (alpha <= 0) continue;
        Vector3 local = origin + Vector3{p.position.x, p.position.y, 0};
        Vector2 centre = s.ToScreenVisual(parent ? parent->TransformPoint(local) : local);
        float px = p.size * unit;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Image;
        cmd.rect = {centre.x - px / 2, centre.y - px / 2, px, px};
        cmd.rotation = p.rotation;
        cmd.image = burst.picture;
        cmd.color = p.color.WithAlpha(alpha);
        cmd.cornerRadius = burst.picture.empty() ? px / 2 : 0;
        cmd.preserveAspect = true;
        list.commands.push_back(std::move(cmd));
    }
}

// Outside any canvas a burst is drawn on its own in the camera's world, by sortingOrder.
const DrawKind kParticleKind{
    .name = "ParticleBurst",
    .matches = DrawKind::Is<ParticleBurst>,
    .root = DrawKind::Root::Item,
    .sortingOrder = [](const Component& c) { return static_cast<const ParticleBurst&>(c).sortingOrder; },
    .draw = drawParticles,
};

}  // namespace

ParticleBurst::ParticleBurst() {
    DrawRegistry::Add(kParticleKind);
}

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
