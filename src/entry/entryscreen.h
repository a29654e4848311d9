#pragma once
// What every data-entry screen shares: it writes its rows back when a field is left (its field
// sets call SaveScreen), when it is hidden, and once more when it closes or is
// destroyed (Unload, which also runs the screen's closing work such as refreshing saved lists).
// Open grid editors are committed first, so nothing typed is lost.
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace qv {

class GridView;
class FieldSet;

class EntryScreen : public QWidget {
    Q_OBJECT
public:
    explicit EntryScreen(QWidget *parent = nullptr);

    // Writes every field of the screen to its rows.
    virtual void SaveScreen() = 0;
    // Commits open grid editors and the field that has the focus, then SaveScreen.
    void SaveAll();
    // Once: SaveAll, then the screen's closing work.
    void Unload();

protected:
    void RegisterGrid(GridView *grid);
    void RegisterFields(FieldSet *fields);
    virtual void OnUnload() {}

    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QList<QPointer<GridView>> grids_;
    QList<QPointer<FieldSet>> fieldSets_;
    bool unloaded_ = false;
    bool saving_ = false;
};

// A section heading label ("lbl…") in the screens' bold style.
QLabel *SectionLabel(const QString &objectName, const QString &text, QWidget *parent);

} // namespace qv
