/*
 * Eases a value toward a target with a damped spring step, keeping its state in the caller's
 * velocity.
 */
#include "engine/math/Mathf.h"

#include "engine/core/Time.h"

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    auto [omega, k] = SmoothDampStep(smoothTime, deltaTime);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer: from 0 to 100 with maxSpeed 10 and smoothTime
    // 0.5, this step aims at 5.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // Compares with the original target, since target may have been pulled in.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = 0.0f;
    }
    return result;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, Time::deltaTime);
}
