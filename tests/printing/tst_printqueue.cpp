// The print queue: order, duplicates, unqueueing by file and form, the run-active flag, and where
// the run puts the list pages its fills queue.
#include "printfixture.h"
#include "printing/printrun.h"
#include "support/testsupport.h"

#include <QTest>

using namespace printtest;

// The queue, its listener and the run flag are reached through free functions in qv, not through
// an object a test owns, so state would carry over from one test to the next. For that reason init
// and cleanup open and close the queue around each test. The tests read the result back with
// QueueFiles() or QueuedPages(), and told_ collects what the listener hears.
class TestPrintQueue : public QObject {
    Q_OBJECT
private slots:
    // The listener is set last, after the queue is open and told_ is empty, so told_ holds just
    // the calls the test itself causes. A failed check here returns at once and the test function
    // is skipped.
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        QVERIFY(qv::OpenPrintQueue().isEmpty());
        told_.clear();
        qv::SetQueueListener([this](bool holds) { told_.append(holds); });
    }
    // The listener goes first because it writes to told_: closing the queue must not add to it.
    // The temporary path is released last, after the queue opened under it has been closed.
    void cleanup()
    {
        qv::SetQueueListener(nullptr);
        qv::ClosePrintQueue();
        app_.reset();
    }

    void queueKeepsOrder_data()
    {
        QTest::addColumn<QStringList>("steps"); // "+file/form" queues, "-file/form" unqueues
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("in order") << QStringList{"+a.rpt/1", "+b.rpt/1", "+c.rpt/2"}
                                  << QStringList{"a.rpt", "b.rpt", "c.rpt"};
        // The file name alone decides what is a duplicate. The second attachmt.rpt carries form 2
        // instead of 1 and still adds no entry, nor does it move the first one behind b.rpt.
        QTest::newRow("same file twice keeps the first place")
            << QStringList{"+attachmt.rpt/1", "+b.rpt/1", "+attachmt.rpt/2"}
            << QStringList{"attachmt.rpt", "b.rpt"};
        QTest::newRow("removed and queued again goes last")
            << QStringList{"+a.rpt/1", "+b.rpt/1", "+c.rpt/1", "-b.rpt/1", "+b.rpt/1"}
            << QStringList{"a.rpt", "c.rpt", "b.rpt"};
        // Unqueueing, unlike queueing, needs the file and the form to match: a page queued for
        // form 1 stays when form 2 lets go of it.
        QTest::newRow("other form number removes nothing")
            << QStringList{"+a.rpt/1", "-a.rpt/2"} << QStringList{"a.rpt"};
        QTest::newRow("unknown file removes nothing")
            << QStringList{"+a.rpt/1", "-z.rpt/1"} << QStringList{"a.rpt"};
        // Eleven pages, because sorting the names as text would put p10 and p11 before p2. With
        // nine or fewer, an order by name would look the same as the order of queueing.
        QTest::newRow("many pages keep their order")
            << QStringList{"+p1/1", "+p2/1", "+p3/1", "+p4/1",  "+p5/1", "+p6/1",
                           "+p7/1", "+p8/1", "+p9/1", "+p10/1", "+p11/1"}
            << QStringList{"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11"};
    }
    void queueKeepsOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        for (const QString &s : steps) {
            // For "-b.rpt/1", mid(1) drops the sign and section 0 gives "b.rpt"; the form, 1, is
            // what follows the slash. The sign then picks the call.
            const QString file = s.mid(1).section(QLatin1Char('/'), 0, 0);
            const short form = short(s.section(QLatin1Char('/'), 1).toInt());
            const QString e = s.startsWith(QLatin1Char('+'))
                                  ? qv::QueueReport(file, QStringLiteral("d"), form)
                                  : qv::UnqueueReport(file, form);
            // An unqueue that matches nothing must also return an empty string, or the two
            // "removes nothing" rows would stop here.
            QVERIFY2(e.isEmpty(), qPrintable(e));
        }
        QCOMPARE(QueueFiles(), expected);
    }

    void runActiveLeavesQueueAlone()
    {
        qv::QueueReport(QStringLiteral("a.rpt"), QStringLiteral("A"), 1);
        qv::SetRunActive(true);
        // While the run is active the call reports no error and still removes nothing. The same
        // call after the flag is cleared takes the page out, which shows that the flag alone made
        // the difference.
        QVERIFY(qv::UnqueueReport(QStringLiteral("a.rpt"), 1).isEmpty());
        QCOMPARE(QueueFiles(), QStringList{QStringLiteral("a.rpt")});
        qv::SetRunActive(false);
        qv::UnqueueReport(QStringLiteral("a.rpt"), 1);
        QVERIFY(QueueFiles().isEmpty());
    }

    void listenerHearsHoldingAndEmpty()
    {
        qv::QueueReport(QStringLiteral("a.rpt"), QStringLiteral("A"), 1);
        qv::QueueReport(QStringLiteral("a.rpt"), QStringLiteral("A"),
                        1); // tells again, queues nothing
        qv::QueueReport(QStringLiteral("b.rpt"), QStringLiteral("B"), 1);
        qv::UnqueueReport(QStringLiteral("a.rpt"), 1); // not empty yet: nothing told
        qv::UnqueueReport(QStringLiteral("b.rpt"), 1);
        // Two calls for a.rpt and one for b.rpt give three times true, unqueueing a.rpt gives
        // nothing, and unqueueing b.rpt empties the queue and gives false.
        QCOMPARE(told_, (QList<bool>{true, true, true, false}));
    }

    void openingEmptiesTheQueueAndClearsTheRunFlag()
    {
        qv::QueueReport(QStringLiteral("a.rpt"), QStringLiteral("A"), 1);
        qv::SetRunActive(true);
        // The queue is opened a second time with no close in between, a page still queued and the
        // flag still set. Neither may survive.
        QVERIFY(qv::OpenPrintQueue().isEmpty());
        QVERIFY(QueueFiles().isEmpty());
        QVERIFY(!qv::IsRunActive());
    }

    void descriptionAndFormAreKept()
    {
        qv::QueueReport(QStringLiteral("6150-7.rpt"), QStringLiteral("Certificate of Incumbency"),
                        17);
        const auto pages = qv::QueuedPages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].reportDesc, QStringLiteral("Certificate of Incumbency"));
        // The cast gives both sides of QCOMPARE the same type, as a bare 17 is an int.
        QCOMPARE(pages[0].formID, short(17));
    }

    // A list page that a fill queues during the run prints right after the last page of the form
    // being printed (after the list pages queued for that form before it), not at the end of the
    // run, whatever form number the list page carries.
    void listPagesFollowTheirForm_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>(
            "lists"); // "debts", "people", "loans": more rows than the form holds
        QTest::addColumn<QStringList>("printed");
        const QStringList partA{"6150-1_1.rpt", "6150-1_2.rpt", "6150-1_3.rpt",
                                "6150-1_4.rpt", "6150-1_5.rpt", "6150-1_6.rpt"};
        const QStringList compliance{"715-6a.rpt", "715-6b.rpt"};
        QTest::newRow("nothing overflows")
            << QList<int>{0, 2} << QStringList{} << partA + compliance;
        QTest::newRow("a list of the last form")
            << QList<int>{0} << QStringList{"debts"} << partA + QStringList{"loandebt.rpt"};
        // Box 0 queues six pages and box 2 queues two, before any fill runs. The debt list comes
        // up during the run and must land seventh, between 6150-1_6.rpt and 715-6a.rpt.
        QTest::newRow("before the next form") << QList<int>{0, 2} << QStringList{"debts"}
                                              << partA + QStringList{"loandebt.rpt"} + compliance;
        QTest::newRow("two lists in the order queued")
            << QList<int>{0, 2} << QStringList{"debts", "people"}
            << partA + QStringList{"loandebt.rpt", "mgmt1.rpt"} + compliance;
        QTest::newRow("a list page of another form number")
            << QList<int>{10, 16} << QStringList{"loans"}
            << QStringList{"PS_1.rpt", "PS_2.rpt",     "PS_Collateral.rpt", "PS_Equity.rpt",
                           "PS_3.rpt", "loanterm.rpt", "3320-3_1.rpt",      "3320-3_2.rpt"};
        // The application and the summary both print the financing list: its page prints once,
        // after the form that overflowed first.
        QTest::newRow("a list page two forms overflow into")
            << QList<int>{1, 10} << QStringList{"loans"}
            << QStringList{"6150-1_7.rpt",      "6150-1_8.rpt",  "6150-1_9.rpt", "6150-110.rpt",
                           "6150-111.rpt",      "loanterm.rpt",  "PS_1.rpt",     "PS_2.rpt",
                           "PS_Collateral.rpt", "PS_Equity.rpt", "PS_3.rpt"};
    }
    void listPagesFollowTheirForm()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, lists);
        QFETCH(QStringList, printed);
        // Nine rows per chosen table are enough to overflow the list on the form. Tables not named
        // in the row stay without them, so their lists queue no page.
        for (int i = 1; i <= 9; ++i) {
            if (lists.contains(QStringLiteral("debts")))
                Insert("Loan_Debt", {"LOAN_DEBT_KEY", "CREDITOR"},
                       {i, QStringLiteral("Creditor %1").arg(i)});
            if (lists.contains(QStringLiteral("people")))
                Insert("Proj_Mgmt", {"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME"},
                       {i, QStringLiteral("Key"), QStringLiteral("P%1").arg(i)});
            if (lists.contains(QStringLiteral("loans")))
                Insert("Loan_Term", {"LOAN_TERM_KEY", "LOAN_DESC"},
                       {i, QStringLiteral("Loan %1").arg(i)});
        }
        QVERIFY(qv::EnsureProjectRows().isEmpty());
        for (int box : boxes)
            QVERIFY(qv::QueueBoxPages(box).isEmpty());
        // No page definitions here, so every page fails, in the order the run takes them.
        const qv::RunResult run = qv::RunPrintQueue(app_->Path(), qv::RunHooks{});
        // As each page fails, failedFiles doubles as a record of the order in which the run took
        // the pages, list pages included.
        QCOMPARE(run.failedFiles, printed);
        QCOMPARE(run.printed, 0);
        // The run leaves the queue empty even when each page failed.
        QVERIFY(QueueFiles().isEmpty());
    }

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
    // The flags passed to the listener, in call order: true while the queue holds pages, false
    // once it is empty.
    QList<bool> told_;
};

// No test here opens a window, so the program runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
