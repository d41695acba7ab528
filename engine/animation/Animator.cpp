#include "engine/animation/Animator.h"

#include "engine/data/Reflect.h"

struct Animator::Runtime {};

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetTrigger(const std::string&) {}
void Animator::ResetTrigger(const std::string&) {}
bool Animator::GetTrigger(const std::string&) const { return false; }
void Animator::SetBool(const std::string&, bool) {}
bool Animator::GetBool(const std::string&) const { return false; }
void Animator::SetFloat(const std::string&, float) {}
float Animator::GetFloat(const std::string&) const { return 0.0f; }
bool Animator::HasParameter(const std::string&) const { return false; }
bool Animator::Play(const std::string&, int) { return false; }
bool Animator::HasState(const std::string&) const { return false; }
int Animator::layerCount() const { return 0; }
std::string Animator::GetCurrentStateName(int) const { return {}; }
float Animator::GetCurrentStateNormalizedTime(int) const { return 0.0f; }
bool Animator::IsInTransition(int) const { return false; }
void Animator::Advance(float) {}
void Animator::Rebind() {}
void Animator::EnsureBound() {}
void Animator::Awake() {}
void Animator::LateUpdate() {}

FW_REFLECT(Animator) { type.Field("speed", &Animator::speed); }
