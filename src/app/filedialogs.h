#pragma once
// The on-screen file dialogs behind the file-dialog seam of the project commands.
namespace qv {

void InstallScreenFileDialogs();

} // namespace qv
