/*
 * Keeps typed texts in the Field_Values table and offers them for reuse in the same table and
 * field. SaveFieldValue adds a text and StoredFieldValues reads them back, for the window as well
 * as for the check whether to open it. ShowEntryAssist runs the window modally, and the chosen
 * text travels by the clipboard: CopySelected puts it there and ShowEntryAssist takes it from
 * there into an empty box. For one-line boxes an event filter turns a double click, a key or a
 * menu item into a call of the given function.
 */
#include "entry/entryassist.h"

#include "entry/appstate.h"
#include "entry/textfilter.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "project/projectidentity.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

// The test for an existing text looks at table, field and text but not at the file name, so the
// same text typed in a second project adds no row and the first project's name stays with it. The
// seven values are bound in order: four for the new row, then three for the test. The stored name
// loses four characters, so "Loan.abc" becomes "Loan".
QString SaveFieldValue(const QString &table, const QString &field, const QString &text,
                       const QString &projectPath)
{
    if (text.isEmpty() || !ProjectIdentity::FromText(projectPath).Path())
        return {};
    // One statement: a text is stored once, however often a slow link makes the officer leave the
    // field before the answer comes.
    return RunSql(
        GlobalDb(),
        QStringLiteral("INSERT INTO \"Field_Values\" (\"Table_Name\", \"Field_Name\", "
                       "\"File_Name\", \"Field_Value\") SELECT CAST(? AS text), CAST(? AS text), "
                       "CAST(? AS text), CAST(? AS text) WHERE NOT EXISTS "
                       "(SELECT 1 FROM \"Field_Values\" WHERE \"Table_Name\" = ? AND "
                       "\"Field_Name\" = ? AND \"Field_Value\" = ?)"),
        {table, field, projectPath.left(projectPath.size() - 4), text, table, field, text});
}

QString SaveFieldValue(const QString &table, const QString &field, const QString &text)
{
    return SaveFieldValue(table, field, text, App().currentProjectPath);
}

// Ordering by rowid lists the texts in the order they were added. A query that fails gives an
// empty list, which callers see as no stored texts.
QList<FieldValueRow> StoredFieldValues(const QString &table, const QString &field)
{
    QList<FieldValueRow> out;
    QSqlQuery q(GlobalDb());
    q.prepare(QStringLiteral("SELECT \"File_Name\", \"Field_Value\" FROM \"Field_Values\" WHERE "
                             "\"Table_Name\" = ? AND \"Field_Name\" = ? "
                             "ORDER BY rowid"));
    q.addBindValue(table);
    q.addBindValue(field);
    if (q.exec())
        while (q.next())
            out.append(FieldValueRow{q.value(0).toString(), q.value(1).toString()});
    return out;
}

// Reads the stored texts once, while the window is built. Copy closes it through accept and Cancel
// through reject; the caller learns the outcome from Copied().
frmEntryAssist::frmEntryAssist(const QString &table, const QString &field, QWidget *parent)
    : QDialog(parent), sEATable(table), sEAField(field)
{
    setObjectName(QStringLiteral("frmEntryAssist"));
    setWindowTitle(QStringLiteral("Entry Assist"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no control box
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *notice = new QLabel(QStringLiteral("Deletion or edits in this section will in no may "
                                             "affect existing data for those records."),
                              this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setAutoFillBackground(true);
    notice->setStyleSheet(QStringLiteral("background-color: #ffff00; padding: 4px;"));
    notice->setWordWrap(true);
    layout->addWidget(notice);

    auto *caption = new QLabel(QStringLiteral("Existing Values"), this);
    caption->setObjectName(QStringLiteral("lblExistingValues"));
    caption->setAlignment(Qt::AlignCenter);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    layout->addWidget(caption);

    // The grid keeps its default edit triggers, so a cell can be changed in place. Such a change
    // stays in the grid's own items: CopySelected copies the changed text, and nothing in this
    // class writes it to the database.
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("ssgrdFieldValues"));
    grid_->setColumnCount(2);
    grid_->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Field Value")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(true);
    const QList<FieldValueRow> rows = StoredFieldValues(table, field);
    // The rows must exist before they are filled, because setItem does not place an item outside
    // the row count.
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(rows[r].fileName));
        grid_->setItem(r, 1, new QTableWidgetItem(rows[r].value));
    }
    grid_->setColumnWidth(0, 220);
    // With word wrap the row heights depend on the column widths, so the width is set first.
    grid_->resizeRowsToContents();
    grid_->clearSelection();
    // With no row selected or current, pressing Copy straight away leads to the message in
    // CopySelected and not to a copy of the first row.
    grid_->setCurrentCell(-1, -1);
    layout->addWidget(grid_, 1);

    auto *howTo =
        new QLabel(QStringLiteral("To COPY text, highlite text to be copied and press \"Copy "
                                  "Selected Text\" button.  Press Ctrl V to insert."),
                   this);
    howTo->setObjectName(QStringLiteral("lblHowTo"));
    howTo->setAutoFillBackground(true);
    howTo->setStyleSheet(QStringLiteral("background-color: #ffff00; padding: 4px;"));
    howTo->setWordWrap(true);
    layout->addWidget(howTo);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *copy = new QPushButton(QStringLiteral("Copy Selected Text"), this);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(copy);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &frmEntryAssist::CopySelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

void frmEntryAssist::CopySelected()
{
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("You must select a row which you wish to copy the text from."),
                    QStringLiteral("No Row Selected"), MsgIcon::Information);
        return;
    }
    // Column 1 holds the field value. A cell without an item would put an empty text on the
    // clipboard.
    const QTableWidgetItem *item = grid_->item(selected.first().row(), 1);
    QGuiApplication::clipboard()->setText(item ? item->text() : QString());
    // ShowEntryAssist asks for this once exec() returns; after Cancel it is still false.
    copied_ = true;
    accept();
}

namespace {

// Watches one line edit and is its child, so it is deleted together with the box and nobody has to
// keep a pointer to it.
class EntryAssistOffer : public QObject {
public:
    EntryAssistOffer(QLineEdit *box, std::function<void()> show)
        : QObject(box), box_(box), show_(std::move(show))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // While the box is disabled or read-only, events pass on untouched and the box's usual
        // behaviour applies.
        if (watched != box_ || !box_->isEnabled() || box_->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            show_();
            // Returning true consumes the event, so the box does not also select the word under
            // the mouse.
            return true;
        case QEvent::KeyPress:
            // The key counts only without modifiers; combinations such as Alt+F4 go on to their
            // usual handling.
            if (const auto *key = static_cast<QKeyEvent *>(event);
                key->key() == kEntryAssistKey && key->modifiers() == Qt::NoModifier) {
                show_();
                return true;
            }
            return false;
        case QEvent::ContextMenu: {
            auto *asked = static_cast<QContextMenuEvent *>(event);
            // createStandardContextMenu hands the menu to its caller. exec() returns once the menu
            // is closed, so the menu can be freed at the end of this block.
            std::unique_ptr<QMenu> menu(box_->createStandardContextMenu());
            AddEntryAssistItem(menu.get(), box_, show_);
            menu->exec(asked->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    QLineEdit *box_;
    std::function<void()> show_;
};

} // namespace

// Meant to be called once for a box: the filter installed last runs first, and by consuming the
// event it would keep an earlier one from seeing it.
void OfferEntryAssist(QLineEdit *box, std::function<void()> show)
{
    new EntryAssistOffer(box, std::move(show));
}

void ShowEntryAssist(const QString &table, QWidget *box, const QString &field)
{
    // Checked before the window is built, so the user gets a message in place of an empty grid.
    if (StoredFieldValues(table, field).isEmpty()) {
        ShowMessage(
            QStringLiteral("No existing data is available at this time for copying for this field"),
            QString(), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    // The box may be null; the window then has no parent.
    frmEntryAssist window(table, field, box ? box->window() : nullptr);
    window.exec();
    if (!window.Copied())
        return;
    // A MemoEdit also passes the QPlainTextEdit cast, which is why the memo is tested first below:
    // it takes its text through SetStoredText and not setPlainText.
    auto *memo = qobject_cast<MemoEdit *>(box);
    auto *plain = qobject_cast<QPlainTextEdit *>(box);
    auto *line = qobject_cast<QLineEdit *>(box);
    const QString current = plain ? plain->toPlainText() : line ? line->text() : QString();
    // Blanks and line breaks alone count as empty, so a box holding two spaces is overwritten,
    // while one holding "a" is left as it is.
    if (current.trimmed().isEmpty()) {
        // The filtered text goes into the box; the clipboard keeps the text as it was copied. A
        // box of none of the three kinds gets nothing, but the text can still be pasted.
        const QString text = Windows1252Only(QGuiApplication::clipboard()->text());
        if (memo)
            memo->SetStoredText(text);
        else if (plain)
            plain->setPlainText(text);
        else if (line)
            line->setText(text);
        return;
    }
    // Reached when the box already holds text: it stays unchanged, and the copied text waits on
    // the clipboard for the user to paste.
    ShowMessage(QStringLiteral("Text already exist for this item, delete the existing text or move "
                               "to the area where you "
                               "want the copied text to be pasted and do a Paste") +
                    QStringLiteral("\n\n") +
                    QStringLiteral("(Control 'V' or click on 'Paste' on the tool bar)"),
                QStringLiteral("Text already exist"), MsgIcon::Information);
}

} // namespace qv
