#pragma once

// Local: particles move with the system's transform (stored relative to it); World: they stay
// where they were emitted.
enum class ParticleSystemSimulationSpace { Local, World };
