// Filling a plain list box from a code list: the empty item rule and the text kept over a refill.
#include "entry/codelistfill.h"
#include "db/moddb.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

// Runs qv::FillFromCodeList on a new combo box twice per data row, checking items and current text
// after the first fill and that a refill adds nothing. Qt Test calls init() before and cleanup()
// after each row of fill_data(), so the seeded codes in app_ are rebuilt for each case. fill()
// then fetches the row's columns by name.
class TstCodeListFill : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        app_ = std::make_unique<qvtest::TempAppPath>();
        QVERIFY2(app_->Error().isEmpty(), qPrintable(app_->Error()));
        // List 901 has a NULL text in the middle, which must show as an empty item in place; list
        // 900 has none, so its two texts become three items.
        QVERIFY(qv::RunSql(
                    qv::CodeDb(),
                    QStringLiteral("INSERT INTO FldCodes (Code_ID, Code_Number, Code_Text) VALUES "
                                   "(900, 1, 'Bank'), (900, 2, 'Credit union'), "
                                   "(901, 1, 'Yes'), (901, 2, NULL), (901, 3, 'No')"))
                    .isEmpty());
    }
    void cleanup() { app_.reset(); }

    void fill_data()
    {
        QTest::addColumn<int>("codeId");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("after");
        const QStringList bank{"Bank", "Credit union", ""};
        QTest::newRow("no blank entry: one empty item added")
            << 900 << false << QString() << bank << "";
        QTest::newRow("blank entry: none added")
            << 901 << false << QString() << QStringList{"Yes", "", "No"} << "";
        QTest::newRow("chosen text kept")
            << 900 << false << "Credit union" << bank << "Credit union";
        QTest::newRow("typed text kept") << 900 << true << "Savings bank" << bank << "Savings bank";
        QTest::newRow("unknown text in a fixed list")
            << 900 << false << "Savings bank" << bank << "";
    }
    void fill()
    {
        QFETCH(int, codeId);
        QFETCH(bool, editable);
        QFETCH(QString, before);
        QFETCH(QStringList, items);
        QFETCH(QString, after);
        QComboBox box;
        box.setEditable(editable);
        // A fixed list can only select a text it holds, so both candidates are loaded first.
        // "Savings bank" is missing from list 900, so after the fill it survives only in an
        // editable box.
        if (!before.isEmpty()) {
            box.addItems({QStringLiteral("Credit union"), QStringLiteral("Savings bank")});
            box.setCurrentText(before);
        }
        qv::FillFromCodeList(&box, codeId);
        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown.append(box.itemText(i));
        QCOMPARE(shown, items);
        QCOMPARE(box.currentText(), after);
        qv::FillFromCodeList(&box, codeId); // a second fill changes nothing
        // A fill that appended without clearing would give 6 items here for list 900 instead of 3.
        QCOMPARE(box.count(), items.size());
        QCOMPARE(box.currentText(), after);
    }

private:
    std::unique_ptr<qvtest::TempAppPath> app_;
};

QTEST_MAIN(TstCodeListFill)
#include "tst_codelistfill.moc"
