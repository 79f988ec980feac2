// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo over whole states: each step keeps the state as it was
// before it, in memory only, for as long as the session lasts. The states it
// holds are draws (the results column's Pick, draw again and replay), so it
// lives with the draw, where it is tested without a display; nothing in it
// knows a window.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace draw {

template <typename State>
class History {
public:
    // A step is made: `before` is what undoing it gives back. The steps
    // undone before it can no longer be redone.
    void record(State before)
    {
        undo_.push_back(std::move(before));
        redo_.clear();
    }
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The state before the last step, `current` kept for a redo; nothing
    // when there is no step to undo.
    std::optional<State> undo(State current) { return move(undo_, redo_, std::move(current)); }
    std::optional<State> redo(State current) { return move(redo_, undo_, std::move(current)); }
    // Every state kept, for a change that concerns them all.
    template <typename F>
    void forEach(F f)
    {
        for (State& state : undo_)
            f(state);
        for (State& state : redo_)
            f(state);
    }

private:
    static std::optional<State> move(std::vector<State>& from, std::vector<State>& to, State current)
    {
        if (from.empty())
            return std::nullopt;
        to.push_back(std::move(current));
        std::optional<State> state(std::move(from.back()));
        from.pop_back();
        return state;
    }

    std::vector<State> undo_;
    std::vector<State> redo_;
};

}  // namespace draw
