#pragma once
// Entry assist: every text typed into a participating long field is kept in Field_Values of the
// global database with the project file it came from, and a double-click on the field offers the
// texts kept for that table and field (window frmEntryAssist) to copy.
#include <QDialog>
#include <functional>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace qv {

// Stores text for (table, field) unless it is empty, no project file exists yet (no project, or
// an untitled one: store/projectidentity.h), or the same text is stored already. The file name is
// projectPath without its last four characters. Texts are stored exactly as typed. Returns an
// error text, empty on success (or when nothing was to be stored).
QString SaveFieldValue(const QString &table, const QString &field, const QString &text,
                       const QString &projectPath);
// The same with the open project's path.
QString SaveFieldValue(const QString &table, const QString &field, const QString &text);

struct FieldValueRow {
    QString fileName;
    QString value;
};
QList<FieldValueRow> StoredFieldValues(const QString &table, const QString &field);

class frmEntryAssist : public QDialog {
    Q_OBJECT
public:
    frmEntryAssist(const QString &table, const QString &field, QWidget *parent = nullptr);
    QString sEATable;
    QString sEAField;
    bool Copied() const { return copied_; }
    QTableWidget *Grid() const { return grid_; }

private:
    void CopySelected();
    QTableWidget *grid_ = nullptr;
    bool copied_ = false;
};

// Entry assist asked for on a one-line box: by a double click, by F4 (kEntryAssistKey), or by
// "Entry Assist" in the box's context menu (Menu key or Shift+F10). show runs while the box is
// enabled. (A MemoEdit asks for it itself: its signal entryAssistAsked.)
void OfferEntryAssist(QLineEdit *box, std::function<void()> show);

// Double-click on a participating text box: no stored texts → the "No existing data" message;
// otherwise the window, and after a copy the text goes into the empty box (or the user is told
// to paste it). box is a QPlainTextEdit (MemoEdit) or QLineEdit.
void ShowEntryAssist(const QString &table, QWidget *box, const QString &field);

} // namespace qv
