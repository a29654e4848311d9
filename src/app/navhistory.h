#pragma once
// The Back/Forward history of visited screens. Entries are pushed only by section commands
// (indexes 0..30), never by the main menu, the choose lists, Back or Forward.
#include <QList>

namespace qv {

class NavHistory {
public:
    // Places 0..100; a push beyond them drops the oldest entry.
    static constexpr int kCapacity = 101;

    int Current() const { return current_; }
    void SetCurrent(int screen) { current_ = screen; }
    int Position() const { return position_; }
    int BackAt(int p) const { return entries_.value(p).back; }
    int ForwardAt(int p) const { return p >= 0 && p < entries_.size() ? entries_[p].forward : -1; }

    // A new entry remembering the current screen; nothing to go forward to from it.
    void Push();
    bool CanGoBack() const { return position_ > 0; }
    bool CanGoForward() const { return position_ >= 0 && ForwardAt(position_) >= 0; }
    // The screen Back shows: one entry back, or the current screen again at position 0.
    // Returns -1 when there is no history at all.
    int Back();
    // The screen Forward shows, or -1 when there is none.
    int Forward();
    void Reset();

private:
    struct Entry {
        int back = -1;
        int forward = -1;
    };
    QList<Entry> entries_;
    int position_ = -1;
    int current_ = -1;
};

} // namespace qv
