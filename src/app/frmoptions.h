#pragma once
// frmOptions, the "Application Properties" window: screen colour, documents folder, recent-file
// list size, the three flags, high-contrast focus colours, and where the office's shared lists
// live. The colour dialog goes through a seam so tests can choose.
#include <QColor>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace qv {

class Shell;

// Returns the chosen colour, or an invalid colour when the dialog was cancelled.
using ColorChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;
ColorChooser SetColorChooser(ColorChooser chooser);

class FrmOptions : public QDialog {
    Q_OBJECT
public:
    FrmOptions(Shell &shell, QWidget *parent = nullptr);

    void ChooseColour();     // "..."
    void UseDefaultFolder(); // "Default"
    void Confirm();          // "OK"

private:
    Shell &shell_;
    QTabWidget *tabs_;
    QFrame *swatch_;
    QLineEdit *txtDocsPath_;
    QComboBox *cboRecentCount_;
    QLineEdit *txtWebSite_;
    QCheckBox *chkLoadLast_;
    QCheckBox *chkNoProjectMsg_;
    QCheckBox *chkAllowAnalysis_;
    QCheckBox *chkHighContrast_;
    // "Shared Lists": where the office's saved lists live, and the server's address.
    QRadioButton *optListsLocal_;
    QRadioButton *optListsServer_;
    QLineEdit *txtListsHost_;
    QLineEdit *txtListsPort_;
    QLineEdit *txtListsDatabase_;
    QLineEdit *txtListsUser_;
    QWidget *BuildSharedListsTab();
    void ConfirmSharedLists();
};

} // namespace qv
