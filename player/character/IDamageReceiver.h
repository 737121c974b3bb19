#pragma once

// The "TakeDamage" notification of a fall: any component of the player object that implements it
// is told the damage (an integer). None is required.
class IDamageReceiver {
public:
    virtual ~IDamageReceiver() = default;
    virtual void TakeDamage(int damage) = 0;
};
