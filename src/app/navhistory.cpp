#include "app/navhistory.h"

namespace qv {

void NavHistory::Push()
{
    if (position_ + 1 >= kCapacity) {
        // Full: the oldest entry gives way, so the history keeps growing at its newest end.
        entries_.removeFirst();
        --position_;
    }
    ++position_;
    entries_.resize(position_ + 1);
    entries_[position_] = Entry{current_, -1};
}

int NavHistory::Back()
{
    if (position_ < 0)
        return -1;
    if (position_ != 0) {
        entries_[position_ - 1].forward = current_;
        current_ = entries_[position_].back;
        --position_;
    }
    return current_;
}

int NavHistory::Forward()
{
    const int next = ForwardAt(position_);
    if (next < 0)
        return -1;
    current_ = next;
    ++position_;
    return current_;
}

void NavHistory::Reset()
{
    entries_.clear();
    position_ = -1;
    current_ = -1;
}

} // namespace qv
