#pragma once
// The busy cursor and the program's own cursors.
#include <QCursor>
#include <QString>

namespace platform {

// The busy cursor is set, not stacked: SetBusy(false) always restores the arrow.
void SetBusy(bool busy);
bool IsBusy();

// Shows the busy cursor for its lifetime and restores the arrow on every exit path.
class BusyCursor {
public:
    BusyCursor() { SetBusy(true); }
    ~BusyCursor() { SetBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Named tool cursors ("TARGET", "DROPPER", "FILL", ...), drawn by us; an unknown
// name gives the arrow.
QCursor NamedCursor(const QString& name);

} // namespace platform
