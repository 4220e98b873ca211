#pragma once
// A small undo history of whole snapshots, newest last: each step keeps the
// state before it and a caption naming it. Past its limit of steps, or of
// bytes where the snapshots are pictures, the oldest step drops out, so a
// dialog that copies large pictures stays within bounds: a step larger than
// the whole byte limit is not kept at all.
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>

// What the undo steps of a dialog that copies the chart picture may hold
// together: beside the chart's own pictures the process stays under a
// gigabyte. A picture larger than this keeps no undo step.
inline constexpr size_t UndoPictureBytes = size_t(96) << 20;

template <class Snapshot>
class SnapshotHistory {
public:
    using Cost = std::function<size_t(const Snapshot&)>;

    explicit SnapshotHistory(size_t limit, size_t byteLimit = std::numeric_limits<size_t>::max(), Cost cost = {})
        : limit_(limit), byteLimit_(byteLimit), cost_(std::move(cost))
    {
    }

    // Whether the step was kept (a step larger than the byte limit is not).
    bool Push(Snapshot snapshot, std::string caption = std::string())
    {
        const size_t bytes = cost_ ? cost_(snapshot) : 0;
        steps_.push_back({std::move(snapshot), std::move(caption), bytes});
        bytes_ += bytes;
        while (!steps_.empty() && (steps_.size() > limit_ || bytes_ > byteLimit_)) {
            bytes_ -= steps_.front().Bytes;
            steps_.pop_front();
        }
        return limit_ > 0 && bytes <= byteLimit_;
    }
    // Takes out the newest step; the history must not be empty.
    Snapshot Pop()
    {
        Snapshot snapshot = std::move(steps_.back().State);
        bytes_ -= steps_.back().Bytes;
        steps_.pop_back();
        return snapshot;
    }
    void clear()
    {
        steps_.clear();
        bytes_ = 0;
    }
    // What the kept steps hold, by the cost given.
    size_t Bytes() const { return bytes_; }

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
        size_t Bytes = 0;
    };
    std::deque<Step> steps_;
    size_t limit_;
    size_t byteLimit_;
    Cost cost_;
    size_t bytes_ = 0;
};
