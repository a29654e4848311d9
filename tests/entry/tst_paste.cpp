// Pasting into every kind of field and grid cell: only text goes in, and a clipboard that holds
// no text (empty, an image only) changes nothing. Runs offscreen and, as tst_paste_xcb, on a real
// X server (the X clipboard answers an empty clipboard differently).
#include "entry/fieldset.h"
#include "entry/gridmodel.h"
#include "entry/gridview.h"
#include "entry/textfilter.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;

namespace {

// What the clipboard holds for one case.
void FillClipboard(const QString &content, QClipboard::Mode mode)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (content == QLatin1String("empty")) {
        clip->clear(mode);
        return;
    }
    // setMimeData() at the end hands this object to the clipboard, which then owns it, so nothing
    // here deletes it. The "empty" case returns before the allocation.
    auto *data = new QMimeData;
    if (content == QLatin1String("image")) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        data->setImageData(image);
    } else if (content == QLatin1String("rich text")) {
        data->setHtml(QStringLiteral("<b>34</b>"));
        data->setText(QStringLiteral("34"));
    } else if (content == QLatin1String("rich text only")) {
        data->setHtml(QStringLiteral("<i>34</i>"));
    } else if (content == QLatin1String("no formats")) {
        // A clipboard object with no format at all: what an X clipboard without an owner answers.
    } else {
        data->setText(QStringLiteral("34"));
    }
    clip->setMimeData(data, mode);
}

// Any other widget gives an empty string, which matches neither "12" nor "1234", so a wrong target
// fails the comparison instead of passing unnoticed.
QString TextOf(QWidget *w)
{
    if (auto *le = qobject_cast<QLineEdit *>(w))
        return le->text();
    if (auto *memo = qobject_cast<MemoEdit *>(w))
        return memo->toPlainText();
    return {};
}

// Column order matters: paste() picks the text cell by index 1 and the money cell by index 2, with
// the key column at 0.
GridDef MoneyGrid()
{
    GridDef d;
    d.objectName = "ssgrdPrevLoans";
    d.table = "Lender_Prev_Loans";
    d.columns = {KeyColumn("PREV_LOAN_KEY"), TextColumn("Borrower Name", "BORR_NAME"),
                 MoneyColumn("Total Loan Amount", "FULL_LOAN_AMT")};
    return d;
}

} // namespace

// Qt Test pairs the two slots by the _data suffix and runs paste() once for each row that
// paste_data() adds.
class TstPaste : public QObject {
    Q_OBJECT
private slots:
    void paste_data();
    void paste();
};

void TstPaste::paste_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QStringList fields = {"memo box", "text field", "number field", "grid text cell",
                                "grid money cell"};
    // Every field starts with "12" and the clipboard's text is "34": "1234" means it went in at
    // the end, "12" that nothing changed.
    const QList<QPair<QString, QString>> contents = {
        {"empty", "12"},       {"no formats", "12"},     {"image", "12"},
        {"rich text", "1234"}, {"rich text only", "12"}, {"text", "1234"}};
    QStringList paths = {"Ctrl+V", "Shift+Insert", "Edit menu"};
    // Only platforms with a mouse selection, such as X, get the fourth path: 5 fields by 6
    // contents give 90 rows with three paths and 120 with four.
    if (QGuiApplication::clipboard()->supportsSelection())
        paths.append("middle click");
    for (const QString &f : fields)
        for (const auto &[content, expected] : contents)
            for (const QString &p : paths) {
                // A text that carries HTML only is no text for a one-line box either; a memo box
                // takes plain text only.
                QTest::addRow("%s, %s, %s", qPrintable(f), qPrintable(content), qPrintable(p))
                    << f << content << p << expected;
            }
}

void TstPaste::paste()
{
    QFETCH(QString, field);
    QFETCH(QString, content);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    qvtest::TempAppPath app;
    qvtest::ScriptedMessages messages;

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    FieldSet fields(QStringLiteral("Project"), &window);
    QWidget *target = nullptr;
    GridView *grid = nullptr;
    if (field == QLatin1String("memo box")) {
        auto *memo = new MemoEdit(&window);
        memo->setPlainText(QStringLiteral("12"));
        target = memo;
    } else if (field == QLatin1String("text field") || field == QLatin1String("number field")) {
        auto *edit = new QLineEdit(&window);
        fields.Add(edit, {.column = field == QLatin1String("text field") ? "SUBSIDIARY_OF"
                                                                         : "PROJ_LOAN_AMT",
                          .numericKeys = field == QLatin1String("number field"),
                          .save = 0});
        edit->setText(QStringLiteral("12"));
        target = edit;
    } else {
        auto *model = new GridModel(MoneyGrid());
        model->Reload();
        grid = new GridView(model, &window);
        target = grid;
    }
    layout->addWidget(target);
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() stays null until the window is active, and both the grid branch
    // and the focus check below rely on it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    target->setFocus();
    if (grid) {
        const QModelIndex cell =
            grid->Model()->index(0, field == QLatin1String("grid text cell") ? 1 : 2);
        grid->setCurrentIndex(cell);
        // The value goes into the model before the editor opens, so that the editor starts out
        // with "12".
        grid->Model()->setData(cell, QStringLiteral("12"));
        grid->edit(cell);
        QVERIFY(grid->IsEditing());
        // From here on the target is the cell's open editor, not the grid: the paste goes to it
        // and TextOf() can read it.
        target = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(target));
        // An editor may open with its text selected, and a paste would then replace "12" and leave
        // "34" instead of "1234".
        qobject_cast<QLineEdit *>(target)->deselect();
        qobject_cast<QLineEdit *>(target)->end(false);
    } else if (auto *le = qobject_cast<QLineEdit *>(target)) {
        le->deselect();
        le->end(false);
    } else if (auto *memo = qobject_cast<MemoEdit *>(target)) {
        // setPlainText() leaves the cursor at the start, where a paste would give "3412".
        memo->moveCursor(QTextCursor::End);
    }
    QCOMPARE(QApplication::focusWidget(), target);

    // Filled only after the cursor is placed, because selecting text in a widget can itself take
    // over the X selection. A middle click pastes from that selection, the other paths from the
    // clipboard.
    FillClipboard(content, path == QLatin1String("middle click") ? QClipboard::Selection
                                                                 : QClipboard::Clipboard);
    if (path == QLatin1String("Ctrl+V")) {
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else if (path == QLatin1String("Shift+Insert")) {
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (path == QLatin1String("Edit menu")) {
        // Edit > Paste and the toolbar's Paste run the paste of the widget with the focus.
        QVERIFY(QMetaObject::invokeMethod(target, "paste"));
    } else {
        // A text edit receives its mouse events on the viewport, not on the outer frame.
        QWidget *surface = qobject_cast<MemoEdit *>(target)
                               ? qobject_cast<MemoEdit *>(target)->viewport()
                               : target;
        // The click also moves the cursor, so it lands 4 pixels from the right edge, past the
        // short text, and the paste still goes in after "12".
        QTest::mouseClick(surface, Qt::MiddleButton, {},
                          QPoint(surface->width() - 4, surface->height() / 2));
    }
    QApplication::processEvents();
    // For a grid cell this is the text in the open editor; the value is not yet committed to the
    // model.
    QCOMPARE(TextOf(target), expected);
    // A paste that changes nothing must also be silent: no message may have been shown.
    QCOMPARE(messages.Texts(), QStringList());
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(TstPaste)
#include "tst_paste.moc"
