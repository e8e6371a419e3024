// The roll the counting numbers share: a shown value that moves toward its target at a speed
// fixed when the target was set, so every roll takes 1 / rate seconds however long it is.
#pragma once

// Change per second; a rate of 0 or below would never arrive, so such a roll ends at once.
inline float Roll_Speed(float shown, float target, float rate) { return rate > 0 ? (target - shown) * rate : 0; }

// One step of a roll that has not arrived yet; true when it lands on the target.
inline bool Roll_Step(float& shown, float target, float speed, float seconds) {
    shown += speed * seconds;
    if (speed == 0 || (speed > 0 && shown >= target) || (speed < 0 && shown <= target)) {
        shown = target;
        return true;
    }
    return false;
}

// Truncated toward zero; a float beyond int does not make the conversion undefined.
inline int Roll_To_Int(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}
