#pragma once
// frmAbout: the program's name, version and description, and "&System Info...".
#include <QDialog>

namespace qv {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget *parent = nullptr);
    // Starts the first system-information program found, or says it is unavailable.
    static void StartSystemInfo();
};

} // namespace qv
