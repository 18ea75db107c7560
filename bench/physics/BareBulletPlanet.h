#pragma once
#include <memory>

#include "bench/physics/BusyPlanet.h"

namespace tavrill {

// The busy planet in Bullet alone, as a game without our wrapper would drive
// it: the same shapes, counts, masses, solver iterations, CCD thresholds and
// pair rules, the same forces and moves each step, and one pass over the
// contact manifolds to learn what touches.
class BareBulletPlanet {
public:
    explicit BareBulletPlanet(const BusyPlanet& planet);
    ~BareBulletPlanet();
    BareBulletPlanet(const BareBulletPlanet&) = delete;
    BareBulletPlanet& operator=(const BareBulletPlanet&) = delete;

    void Step(float seconds);
    long TouchingPairs() const { return _touching; }  // after the last step

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    long _touching = 0;
};

}  // namespace tavrill
