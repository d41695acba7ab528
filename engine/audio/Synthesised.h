#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Background.h"

/// What a sound or music definition makes from its data (a clip, a score):
/// made in the background while the game loads and plays, or on the
/// calling thread the first time it is asked for before the background got
/// to it. Either way it is made once, from the same data, so it is the same.
template <class T>
class Synthesised {
public:
    /// Ready now.
    explicit Synthesised(std::shared_ptr<const T> ready) : _state(std::make_shared<State>()) {
        _state->result = std::move(ready);
        std::call_once(_state->once, [] {});
    }
    /// Made by make in the background, or by the first Get. make must read
    /// only what it holds.
    static Synthesised Later(std::function<std::shared_ptr<const T>()> make) {
        Synthesised s;
        s._state->make = std::move(make);
        std::weak_ptr<State> later = s._state;  // a result no one holds any more is not made
        Background::Run([later] {
            if (std::shared_ptr<State> state = later.lock()) state->Make();
        });
        return s;
    }
    /// The result, waiting for the background's when it is being made.
    const std::shared_ptr<const T>& Get() const {
        _state->Make();
        return _state->result;
    }

private:
    Synthesised() : _state(std::make_shared<State>()) {}

    struct State {
        std::once_flag once;
        std::function<std::shared_ptr<const T>()> make;
        std::shared_ptr<const T> result;
        void Make() {
            std::call_once(once, [this] {
                result = make();
                make = nullptr;
            });
        }
    };
    std::shared_ptr<State> _state;
};
