// Borrower Information as a screen reader gets it from the accessibility bus (AT-SPI): the tree
// names every field by its caption and every choice set by its question, and the focus moving to
// a field is announced with its name. Runs on xcb under a session bus of its own
// (tests/support/run-on-atspi.sh); skipped with the reason where the bus cannot be reached.
//
// With QV_ATSPI_TRANSCRIPT set to a file, the test also tabs through Borrower Information and
// Proposed Financing and writes what a screen reader is told at each stop (docs/).
#include "app/navigate.h"
#include "entry/choiceset.h"
#include "entry/screenregistry.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "samplesession.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace qv;

namespace {

QString NameOf(QObject *o)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// The probe's output, read line by line while the program answers the bus.
class Probe {
public:
    bool Start(const QString &mode)
    {
        const QString script = qEnvironmentVariable("QV_ATSPI_PROBE");
        process_.start(qEnvironmentVariable("QV_ATSPI_PYTHON", QStringLiteral("python3")),
                       {script, QString::number(QCoreApplication::applicationPid()), mode});
        return process_.waitForStarted(5000);
    }
    // The next line starting with one of the words, within the time; empty on timeout.
    QString Next(const QStringList &words, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                for (const QString &w : words)
                    if (line.startsWith(w + QLatin1Char(' ')) || line == w)
                        return line;
            }
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
                return {};
            QTest::qWait(20); // the program answers the probe's questions meanwhile
        }
        return {};
    }
    void Finish()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    QString Errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    QProcess process_;
};

} // namespace

class TstAtspi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { session_ = std::make_unique<shelltest::SampleSession>(); }
    void cleanup() { session_.reset(); }
    void borrowerScreenOnTheBus();
    void transcript();

private:
    std::unique_ptr<shelltest::SampleSession> session_;
};

void TstAtspi::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("The accessibility bus is reached on xcb only (tests/support/run-on-atspi.sh).");
    if (qEnvironmentVariable("QV_ATSPI_PROBE").isEmpty())
        QSKIP("QV_ATSPI_PROBE names no probe script.");
    RegisterAllScreens();
}

void TstAtspi::borrowerScreenOnTheBus()
{
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QWidget *screen = session_->Open(kSecBorrower);
    QVERIFY(screen);
    Probe probe;
    QVERIFY(probe.Start(QStringLiteral("tree")));
    const QString tree = probe.Next({QStringLiteral("TREE"), QStringLiteral("NOBUS")}, 60000);
    if (tree.startsWith(QLatin1String("NOBUS")) || tree.isEmpty()) {
        probe.Finish();
        QSKIP(qPrintable(QStringLiteral("The accessibility bus cannot be used here: ") +
                         (tree.isEmpty() ? probe.Errors() : tree.mid(6))));
    }
    const QJsonObject found = QJsonDocument::fromJson(tree.mid(5).toUtf8()).object();
    QSet<QString> names;
    for (const QJsonValue &v : found.value(QStringLiteral("focusable")).toArray())
        names.insert(v.toObject().value(QStringLiteral("name")).toString().trimmed());
    QSet<QString> groups;
    for (const QJsonValue &v : found.value(QStringLiteral("groups")).toArray())
        groups.insert(v.toObject().value(QStringLiteral("name")).toString().trimmed());

    // Every field with a caption is on the bus by that name; every choice set as a named group.
    QStringList missing;
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        QWidget *field = label->buddy();
        if (!field || !label->isVisibleTo(screen) || !field->isEnabled())
            continue;
        if (auto *set = qobject_cast<ChoiceSet *>(field)) {
            if (!groups.contains(NameOf(set)))
                missing.append(QStringLiteral("group ") + NameOf(set));
        } else if ((qobject_cast<QLineEdit *>(field) || qobject_cast<QPlainTextEdit *>(field) ||
                    qobject_cast<QComboBox *>(field)) &&
                   !names.contains(NameOf(field))) {
            missing.append(NameOf(field));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    // Every choice set is a group named by its question ("Marital Status" …).
    QStringList unnamedSets;
    for (ChoiceSet *set : screen->findChildren<ChoiceSet *>())
        if (set->isVisible() && (NameOf(set).isEmpty() || !groups.contains(NameOf(set))))
            unnamedSets.append(set->objectName() + QStringLiteral(" \"") + NameOf(set) +
                               QLatin1Char('"'));
    QVERIFY2(unnamedSets.isEmpty(),
             qPrintable(unnamedSets.join(QStringLiteral(", ")) + QStringLiteral(" among ") +
                        QStringList(groups.begin(), groups.end()).join(QStringLiteral(" | "))));

    // The focus moving to a field is announced with the field's name.
    QVERIFY(probe.Next({QStringLiteral("READY")}, 10000) == QLatin1String("READY"));
    QWidget *target = nullptr;
    for (QLineEdit *box : screen->findChildren<QLineEdit *>())
        if (box->isVisible() && box->isEnabled() && !NameOf(box).isEmpty() && !box->hasFocus()) {
            target = box;
            break;
        }
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    const QString focus = probe.Next({QStringLiteral("FOCUS")}, 30000);
    probe.Finish();
    QVERIFY2(!focus.isEmpty(), "no focus event reached the bus");
    const QJsonObject event = QJsonDocument::fromJson(focus.mid(6).toUtf8()).object();
    QCOMPARE(event.value(QStringLiteral("name")).toString(), NameOf(target));
    QCOMPARE(event.value(QStringLiteral("role")).toString(), QStringLiteral("text"));
    session_->Shell().ShowScreen(kSecMainMenu);
}

void TstAtspi::transcript()
{
    const QString file = qEnvironmentVariable("QV_ATSPI_TRANSCRIPT");
    if (file.isEmpty())
        QSKIP("QV_ATSPI_TRANSCRIPT names no file to write.");
    qvtest::ScriptedMessages messages(MsgAnswer::Yes);
    QStringList lines;
    for (const int section : {int(kSecBorrower), int(kSecFinancing)}) {
        QWidget *screen = session_->Open(section);
        QVERIFY(screen);
        Probe probe;
        QVERIFY(probe.Start(QStringLiteral("transcript")));
        const QString ready = probe.Next({QStringLiteral("READY"), QStringLiteral("NOBUS")}, 60000);
        if (ready != QLatin1String("READY")) {
            probe.Finish();
            QSKIP(
                qPrintable(QStringLiteral("The accessibility bus cannot be used here: ") + ready));
        }
        lines.append(QStringLiteral("## ") + screen->windowTitle());
        lines.append(QString());
        // Round the screen once: a stop is a field, or a grid's current cell.
        const auto placeOf = [](QWidget *w) {
            QString place = QString::number(quintptr(w));
            if (auto *view = qobject_cast<QAbstractItemView *>(w))
                place += QStringLiteral("@%1,%2")
                             .arg(view->currentIndex().row())
                             .arg(view->currentIndex().column());
            return place;
        };
        QSet<QString> seen;
        for (int presses = 0; presses < 400; ++presses) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !screen->isAncestorOf(focus) || seen.contains(placeOf(focus)))
                break;
            seen.insert(placeOf(focus));
            QTest::keyClick(focus, Qt::Key_Tab);
            const QString said = probe.Next({QStringLiteral("SAY")}, 3000);
            lines.append(QStringLiteral("- Tab: ") +
                         (said.isEmpty() ? QStringLiteral("(nothing announced)") : said.mid(4)));
        }
        lines.append(QString());
        probe.Finish();
    }
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    session_->Shell().ShowScreen(kSecMainMenu);
}

QTEST_MAIN(TstAtspi)
#include "tst_atspi.moc"
