#pragma once
// One multi-line box bound to a switchable column of a single-row table: a column of topic
// buttons chooses the column the box shows and writes. Beside each button a check mark shows
// whether the topic holds text (the trimmed text, updated while typing); the current topic's
// button and label are bold. Leaving a topic writes its column, one blank for a topic left empty.
// Entry assist works on the current column (double-click offers the texts kept for it, leaving
// the box keeps the text).
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

class MemoEdit;

struct Topic {
    QString button; // the button caption ("11", "20A")
    QString label;  // the topic text beside the button
    QString column; // the column the box is bound to for this topic
};

class TopicMemo : public QWidget {
    Q_OBJECT
public:
    // Controls: picCheck<i>, cmdTopic<i>, lblTopic<i>, lblCurrentTopic and the box txtMemo.
    // The check marks read the columns at positions firstPosition + topic of the row (or by name
    // when firstPosition is negative).
    TopicMemo(const QString &table, const QList<Topic> &topics, int firstPosition, QWidget *parent);

    // Adds the table's row when it has none, shows the check marks and the current topic's text.
    void Load();
    // Writes the box into the current topic's column (one blank when the box is empty), then
    // makes the given topic current: bold button and label, its text read from the table, the
    // current-topic line, the focus into the box when it is enabled.
    void ChooseTopic(int topic);
    // Makes a topic current without writing the one being left (the row was written already).
    void ShowTopic(int topic);
    // Writes the box into the current column. Returns false (reported) on failure.
    bool Commit();

    const QString &Table() const { return table_; }
    int CurrentTopic() const { return current_; }
    // The column the box shows now, and the topic showing a column (-1: none).
    QString CurrentColumn() const { return topics_.value(current_).column; }
    int TopicOfColumn(const QString &column) const;
    MemoEdit *Box() const { return box_; }
    QPushButton *Button(int topic) const { return buttons_.value(topic); }
    QLabel *Label(int topic) const { return labels_.value(topic); }
    QLabel *CheckMark(int topic) const { return marks_.value(topic); }
    QLabel *CurrentLine() const { return currentLine_; }

private:
    void Bind(int topic);
    void UpdateMark();
    void ShowMarks(const QSqlRecord &row);

    QString table_;
    QList<Topic> topics_;
    int firstPosition_ = -1;
    int current_ = 0;
    QList<QPushButton *> buttons_;
    QList<QLabel *> labels_;
    QList<QLabel *> marks_;
    QLabel *currentLine_ = nullptr;
    MemoEdit *box_ = nullptr;
};

} // namespace qv
