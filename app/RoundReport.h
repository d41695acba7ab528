#pragma once
#include <string>

/// Watches a run round by round (from the first frame of play to the next
/// start screen) and writes one line per finished round, for the balance
/// report:
///   round level=3 attempt=1 result=win seconds=71.25 health=0.82
///         money_start=40 money_end=95 start_level=5 price=50
/// (one line; seconds of play from the start tap to the win or lose screen;
/// health is the archer's fraction left then; money_end and price are read
/// on the next start screen, after the round's rewards).
class RoundReport {
public:
    /// After each frame's step; frameTime is that frame's length (s).
    void AfterFrame(float frameTime);
    /// The line of a round that ended this frame, or empty.
    const std::string& finished() const { return _finished; }
    /// The level the next round plays: one up after a win.
    int nextLevel() const { return _won ? _level + 1 : _level; }
    /// Rounds lost in a row at the current level.
    int lossesInARow() const { return _lossesInARow; }

private:
    enum class Phase { Waiting, Playing, Ended };
    Phase _phase = Phase::Waiting;
    int _level = 0;
    int _attempt = 0;
    int _lossesInARow = 0;
    int _moneyStart = 0;
    double _seconds = 0.0;
    bool _won = false;
    float _health = 0.0f;
    std::string _finished;
};
