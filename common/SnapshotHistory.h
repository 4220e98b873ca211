#pragma once
// A small undo history of whole snapshots, newest last: each step keeps the
// state before it and a caption naming it. Past its limit the oldest step
// drops out, so a dialog that copies large pictures stays within bounds.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

template <class Snapshot>
class SnapshotHistory {
public:
    explicit SnapshotHistory(size_t limit) : limit_(limit) {}

    void Push(Snapshot snapshot, std::string caption = std::string())
    {
        steps_.push_back({std::move(snapshot), std::move(caption)});
        while (steps_.size() > limit_)
            steps_.pop_front();
    }
    // Takes out the newest step; the history must not be empty.
    Snapshot Pop()
    {
        Snapshot snapshot = std::move(steps_.back().State);
        steps_.pop_back();
        return snapshot;
    }
    void clear() { steps_.clear(); }

    bool empty() const { return steps_.empty(); }
    size_t size() const { return steps_.size(); }
    size_t Limit() const { return limit_; }
    // Step `i`, 0 the oldest kept.
    const Snapshot& operator[](size_t i) const { return steps_[i].State; }
    // The caption of the newest step; empty when there is none.
    std::string NewestCaption() const { return steps_.empty() ? std::string() : steps_.back().Caption; }

private:
    struct Step {
        Snapshot State;
        std::string Caption;
    };
    std::deque<Step> steps_;
    size_t limit_;
};
