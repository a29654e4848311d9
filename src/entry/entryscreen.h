#pragma once
// What every data-entry screen shares: it writes its rows back when a field is left (its field
// sets call SaveScreen), when it is hidden, and once more when it closes or is
// destroyed (Unload, which also runs the screen's closing work such as refreshing saved lists).
// Open grid editors are committed first, so nothing typed is lost.
//
// One lifecycle for every screen: a screen with its own SaveScreen or OnUnload has the destructor
// `~frmX() override { Unload(); }`, so a screen deleted unclosed still runs them; the rest
// (leaving the focused field, detaching the hooks) Unload does for every screen.
#include <QList>
#include <QPointer>
#include <QMargins>
#include <QWidget>
#include <optional>

class QLabel;

namespace qv {

class GridView;
class FieldSet;

class EntryScreen : public QWidget {
    Q_OBJECT
public:
    // The screen's object name ("frmBorrower") and window title ("Borrower Information").
    EntryScreen(const QString &objectName, const QString &title, QWidget *parent = nullptr);
    // A screen deleted without being closed still writes its declared fields back.
    ~EntryScreen() override;

    // Writes every field of the screen to its rows. By default: the save statements of each
    // registered field set, in the order the sets were registered, stopping at a failure.
    virtual void SaveScreen();
    // Commits open grid editors and the field that has the focus, then SaveScreen.
    void SaveAll();
    // Before the screen is left: for each field holding a text it refused, asks whether to go
    // back to it (false: the focus is in that field, the screen stays) or to keep the value
    // last stored (the field shows it again). True when the screen may be left.
    bool SettleRefusedFields();
    // Once: the field with the focus is left while the screen is whole (its leave rules and the
    // save call back into the screen), SaveAll, the screen's closing work (OnUnload); then the
    // hooks of its field sets and sheets are detached, so nothing of the screen runs while its
    // window goes away.
    void Unload();

    // Activation of the screen's window (the main window's child window becoming the active one,
    // or a top-level screen window gaining the focus). The shell and the tests may call it too.
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    // While the shell shows a new screen's child window maximised, the window is shown, hidden
    // and shown again: that hide is no leaving of the screen, and writes nothing (closing does).
    void SetBeingOpened(bool opening) { beingOpened_ = opening; }

protected:
    void RegisterGrid(GridView *grid);
    void RegisterFields(FieldSet *fields);
    // The screen's own closing work (refreshing a saved list …), after the last save.
    virtual void OnUnload() {}
    // Activation hooks: the first activation after loading, every activation (after the first-
    // activation hook), every deactivation (after the grids' editors are committed).
    virtual void OnFirstActivation() {}
    virtual void OnActivation() {}
    virtual void OnDeactivation() {}
    const QList<QPointer<FieldSet>> &FieldSets() const { return fieldSets_; }

    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DetachHooks();

    QList<QPointer<GridView>> grids_;
    QList<QPointer<FieldSet>> fieldSets_;
    bool unloaded_ = false;
    bool beingOpened_ = false;
    bool saving_ = false;
    bool active_ = false;
    bool activatedOnce_ = false;
    bool watchingSubWindow_ = false;
    std::optional<QMargins> layoutMargins_; // the layout's own margins, before centring
};

// The widest a screen's form grows (pixels): beyond it the form stays centred, so maximised on a
// wide display its fields do not stretch past a readable width and labels stay by their fields.
inline constexpr int kReadableFormWidth = 1440;

// A section heading label ("lbl…") in the screens' bold style.
QLabel *SectionLabel(const QString &objectName, const QString &text, QWidget *parent);

} // namespace qv
