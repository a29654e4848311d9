#pragma once
// The seam through which a screen shows one of its own modal windows (a reminder, a notice with
// more than a message box holds). The program runs the window with exec(); tests install a
// runner that reads the window and closes it, so nothing waits for a user.
#include <functional>

class QDialog;

namespace qv {

using ModalRunner = std::function<void(QDialog &window)>;

// Shows the window modally through the current runner (exec() when none is installed).
void RunModal(QDialog &window);
// Installs a runner; returns the previous one so a caller can put it back.
ModalRunner SetModalRunner(ModalRunner runner);

} // namespace qv
