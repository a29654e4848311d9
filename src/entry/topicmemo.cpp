/*
 * Runs a memo pane in which one text box edits whichever column of a single-row table is current.
 * The field current_ ties it together: it indexes topics_ and the parallel lists of buttons,
 * labels and marks, and it picks the column that Commit writes and the handlers use. The
 * constructor only builds the widgets; text arrives when Load or a topic change calls Bind. A
 * change through ChooseTopic runs Commit while current_ still points at the old topic, and only
 * then does Bind move it and refill the box.
 */
#include "entry/topicmemo.h"

#include "entry/mnemonics.h"

#include "entry/entryassist.h"
#include "entry/fields.h"
#include "entry/fieldset.h"
#include "entry/textfilter.h"
#include "db/moddb.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qv {

namespace {

QPixmap CheckMarkPicture()
{
    QPixmap p(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the tick is drawn.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)});
    return p;
}

// Changes the weight on a copy of the widget's own font, so its family and size stay.
void SetBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

// The list needs at least one topic: current_ starts at 0, and Bind, Commit and the focus handlers
// index topics_ with it unchecked.
TopicMemo::TopicMemo(const QString &table, const QList<Topic> &topics, int firstPosition,
                     QWidget *parent)
    : QWidget(parent), table_(table), topics_(topics), firstPosition_(firstPosition)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto *list = new QGridLayout;
    list->setHorizontalSpacing(8);
    list->setVerticalSpacing(2);
    const QPixmap tick = CheckMarkPicture();
    // Each topic's label carries an Alt key that clicks its button (the label is the button's
    // buddy).
    QSet<QChar> taken = MenuBarMnemonics();
    for (int i = 0; i < topics.size(); ++i) {
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("picCheck%1").arg(i));
        mark->setPixmap(tick);
        mark->setFixedSize(18, 18);
        // The mark keeps its place when hidden, so the buttons stay in one column.
        QSizePolicy keep = mark->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(keep);
        mark->hide();
        auto *button = new QPushButton(QStringLiteral("   ") + topics[i].button, this);
        button->setObjectName(QStringLiteral("cmdTopic%1").arg(i));
        // The width is measured on one sample caption, not on each button's own, so the buttons
        // come out equally wide.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("    20AW")) +
                              16);
        QPalette grey = button->palette();
        grey.setColor(QPalette::Button, QColor(192, 192, 192));
        button->setPalette(grey);
        auto *label = new QLabel(WithMnemonic(topics[i].label, taken), this);
        label->setObjectName(QStringLiteral("lblTopic%1").arg(i));
        label->setBuddy(button);
        list->addWidget(mark, i, 0);
        list->addWidget(button, i, 1);
        list->addWidget(label, i, 2);
        marks_.append(mark);
        buttons_.append(button);
        labels_.append(label);
        // The index is captured by value, so each button keeps its own topic number after the loop
        // ends.
        connect(button, &QPushButton::clicked, this, [this, i] { ChooseTopic(i); });
    }
    list->setColumnStretch(2, 1);
    outer->addLayout(list);

    currentLine_ = new QLabel(this);
    currentLine_->setObjectName(QStringLiteral("lblCurrentTopic"));
    SetBold(currentLine_, true);
    outer->addWidget(currentLine_);
    box_ = new MemoEdit(this);
    box_->setObjectName(QStringLiteral("txtMemo"));
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    currentLine_->setBuddy(box_);
    outer->addWidget(box_, 1);

    connect(box_, &QPlainTextEdit::textChanged, this, &TopicMemo::UpdateMark);
    connect(box_, &MemoEdit::focusGained, this, [this] {
        if (box_->isEnabled())
            FieldGotFocus(box_, kTextField, false);
    });
    // The handler reads current_ when it runs, not when it is connected, so one connection serves
    // whichever topic is showing.
    connect(box_, &MemoEdit::focusLost, this, [this] {
        if (!box_->isEnabled())
            return;
        SaveFieldValue(table_, topics_[current_].column, box_->StoredText());
        FieldLostFocus(box_, kTextField);
        Commit();
    });
    connect(box_, &MemoEdit::entryAssistAsked, this, [this] {
        if (box_->isEnabled() && !box_->isReadOnly())
            ShowEntryAssist(table_, box_, topics_[current_].column);
    });
    for (int i = 0; i < buttons_.size(); ++i)
        SetBold(buttons_[i], false);
}

void TopicMemo::Load()
{
    // Commit writes with an UPDATE, which would change nothing in an empty table, so the row has
    // to exist first.
    ReportSaveError(table_, EnsureOneRow(WorkingDb(), table_));
    ShowMarks(ReadSingleRow(WorkingDb(), table_));
    Bind(current_);
}

void TopicMemo::ShowMarks(const QSqlRecord &row)
{
    for (int i = 0; i < topics_.size(); ++i) {
        // With firstPosition_ 12, topic 3 reads position 15 whatever its column is called. In the
        // lookup by name a column the row lacks gives -1, which counts as not filled.
        const int at = firstPosition_ >= 0 ? firstPosition_ + i : row.indexOf(topics_[i].column);
        const bool filled =
            at >= 0 && at < row.count() && !row.value(at).toString().trimmed().isEmpty();
        marks_[i]->setVisible(filled);
    }
}

// Callers check the range of topic. The text is read afresh from the table and replaces what the
// box holds, so unsaved typing is lost unless Commit ran before.
void TopicMemo::Bind(int topic)
{
    current_ = topic;
    for (int i = 0; i < topics_.size(); ++i) {
        SetBold(buttons_[i], i == topic);
        SetBold(labels_[i], i == topic);
    }
    const QSqlRecord row = ReadSingleRow(WorkingDb(), table_);
    const QVariant v = row.value(topics_[topic].column);
    // One blank is what a topic left empty holds: the box shows it empty.
    const QString text = v.isNull() || v.toString().trimmed().isEmpty() ? QString() : v.toString();
    // Filling the box is not typing: its textChanged is held back here, and UpdateMark is called
    // once by hand afterwards.
    QSignalBlocker block(box_);
    box_->SetStoredText(text);
    box_->moveCursor(QTextCursor::End); // typing goes on after the text
    // Signals must flow again before setFocus below, or the box's focusGained would not reach its
    // handler.
    block.unblock();
    UpdateMark();
    currentLine_->setText(topics_[topic].label);
    if (box_->isEnabled() && box_->isVisible())
        box_->setFocus(Qt::OtherFocusReason);
}

void TopicMemo::UpdateMark()
{
    if (current_ >= 0 && current_ < marks_.size())
        marks_[current_]->setVisible(!box_->toPlainText().trimmed().isEmpty());
}

// Writes whether or not the text has changed. True also covers the disabled box, where there was
// nothing to write.
bool TopicMemo::Commit()
{
    if (!box_->isEnabled())
        return true; // a locked screen writes nothing
    const QString column = topics_[current_].column;
    const QString text = box_->StoredText();
    // A topic left empty holds one blank.
    const SqlAssign assign = text.isEmpty() ? SqlAssign{column, QStringLiteral(" "), {}}
                                            : SqlAssignOfControl(table_, column, text);
    const QString error = RunUpdate(WorkingDb(), table_, {assign});
    ReportSaveError(table_, error);
    return error.isEmpty();
}

// An index out of range is ignored before anything is written. Choosing the topic that is already
// current writes the box and reads it back.
void TopicMemo::ChooseTopic(int topic)
{
    if (topic < 0 || topic >= topics_.size())
        return;
    Commit();
    Bind(topic);
}

// The match is case-sensitive, and the first topic wins if two share a column.
int TopicMemo::TopicOfColumn(const QString &column) const
{
    for (int i = 0; i < topics_.size(); ++i)
        if (topics_[i].column == column)
            return i;
    return -1;
}

void TopicMemo::ShowTopic(int topic)
{
    if (topic >= 0 && topic < topics_.size())
        Bind(topic);
}

} // namespace qv
