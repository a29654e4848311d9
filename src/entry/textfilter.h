#pragma once
// Text fields accept only characters that Windows-1252 can hold (project files are written in it):
// others are left out as they are typed or pasted, with a word to the user, so nothing shown on
// the screen is lost when the file is written.
#include <QPlainTextEdit>
#include <QValidator>
#include <functional>

class QLineEdit;
class QMenu;

namespace qv {

class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Gives the field the Windows-1252 check (a field with an input mask keeps its mask; the mask's
// characters are all Windows-1252).
void RestrictToWindows1252(QLineEdit *field);
// The text without the characters Windows-1252 cannot hold.
QString Windows1252Only(const QString &text);
// Tells the user, once per field (a grid counts as one field), which characters of a typed or
// pasted text were left out because a project file cannot hold them. The message comes after
// the key or paste is done.
void TellCharactersLeftOut(QWidget *field, const QString &typed);
QString LeftOutCharactersText(const QString &characters);

// A multi-line text box: refuses characters outside Windows-1252 and speaks the stored form of
// line breaks (CR LF) through StoredText / SetStoredText. Entry assist is asked for by a double
// click, by F4, or by "Entry Assist" in the context menu (Menu key or Shift+F10), which offers it
// only when the box takes part.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);
    QString StoredText() const;
    void SetStoredText(const QString &text);

signals:
    void focusLost();
    void focusGained();
    // A double click, F4 or the context menu's "Entry Assist".
    void entryAssistAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool OffersEntryAssist() const;
};

// The key that asks for entry assist in a box that offers it.
constexpr int kEntryAssistKey = Qt::Key_F4;
// Adds "Entry Assist" (F4) to a box's context menu; choosing it runs show once the menu is closed.
void AddEntryAssistItem(QMenu *menu, QObject *box, const std::function<void()> &show);

} // namespace qv
