// The printed package as a reader and a file room see it, through the real batch print of a
// variant of the sample and the poppler and qpdf tools: figures as entered (the key people's
// life insurance from the life-insurance list, a fee rate of 1.5 %), no word cut inside a cell,
// the outline (one entry per form in print order, its sheets under it, list pages under the form
// they continue), the document properties, and a PDF/A file with every font embedded.
#include "pdftools.h"
#include "printing/printrun.h"
#include "sampleproject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using printtest::ToolOutput;

namespace {

QString AppPath()
{
    return qEnvironmentVariable("QV_APP_PATH");
}

const QString kLongKeyTitle = QStringLiteral("Secretary-Treasurer");
const QString kLongRelationTitle = QStringLiteral(
    "Senior Vice-President, Commercial Lending and Agricultural Credit-Administration");

// Two key people (one with life insurance entered under a slightly different spelling), two
// life-insurance rows, a fee rate of 1.5 %, and long titles in the key-people and lender tables.
QString ChangeSample()
{
    const QSqlDatabase db = qv::WorkingDb();
    for (const char *sql : {"DELETE FROM Proj_Mgmt", "DELETE FROM LENDER_PROJ_RELATION"})
        if (QString e = qv::RunSql(db, QLatin1String(sql)); !e.isEmpty())
            return e;
    const QStringList key{"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME",
                          "MGMT_TITLE",    "CITIZEN_YN",     "MGMT_GUAR_YN"};
    const QStringList life{"PROJ_MGMT_KEY", "MGMT_INSURANCE", "MGMT_NAME", "INSURANCE_AMT",
                           "ASSIGN_YN"};
    const QList<std::pair<QStringList, QVariantList>> rows = {
        {key, {1, "KEY", "Dana Whitfield", kLongKeyTitle, "No", "No"}},
        {key, {2, "KEY", "Marcus Oyelaran", "Chairman of the Board", "No", "No"}},
        {life, {3, "LIFE", " dana whitfield", 250000, "Yes"}},
        {life, {4, "LIFE", "Someone Else", 100000, "No"}},
    };
    for (const auto &[columns, values] : rows)
        if (QString e = qv::RunInsert(db, QStringLiteral("Proj_Mgmt"), columns, values);
            !e.isEmpty())
            return e;
    if (QString e =
            qv::RunInsert(db, QStringLiteral("LENDER_PROJ_RELATION"),
                          {"PROJ_REL_KEY", "RELATION_NAME", "RELATION_TITLE", "RELATION_INT"},
                          {1, "Ruth Okafor-Lindqvist", kLongRelationTitle, "Stockholder-Director"});
        !e.isEmpty())
        return e;
    return qv::RunSql(db, QStringLiteral("UPDATE AGCY_PROJ_SUMMARY SET FEE_RATE = 0.015"));
}

// The line of the sheet that holds the text.
QString LineWith(const QString &text, const QString &needle)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line;
    return {};
}

QString InfoField(const QString &info, const QString &field)
{
    const QString line = LineWith(info, field + QLatin1Char(':'));
    return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
}

} // namespace

class TestPrintPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        project_ = dir_.filePath(QStringLiteral("Smith Bakery.qv2"));
        const QString e = printtest::WriteSampleVariant(project_, ChangeSample);
        QVERIFY2(e.isEmpty(), qPrintable(e));
        pdf_ = dir_.filePath(QStringLiteral("package.pdf"));
        QCOMPARE(qv::RunPrintCommand({QStringLiteral("--print"), project_,
                                      QStringLiteral("--forms"), QStringLiteral("all"),
                                      QStringLiteral("--pdf"), pdf_, QStringLiteral("--pdfa")},
                                     AppPath()),
                 0);
        sheets_ = printtest::PdfSheets(pdf_);
        QVERIFY(sheets_.size() > 40);
        text_ = sheets_.join(QLatin1Char('\f'));
    }

    // "Life Insur. Assigned" of a key person is what the life-insurance list says of that person.
    void keyPeopleLifeInsuranceFromTheLifeList()
    {
        QVERIFY(LineWith(text_, QStringLiteral("Dana Whitfield")).contains(QStringLiteral("Yes")));
        QVERIFY(
            !LineWith(text_, QStringLiteral("Marcus Oyelaran")).contains(QStringLiteral("Yes")));
    }

    void percentagesAsEntered()
    {
        static const QRegularExpression feeRate(QStringLiteral("(?<![\\d.])1\\.5%"));
        int sheets = 0;
        for (const QString &s : sheets_)
            sheets += s.contains(QStringLiteral("Fee Rate")) && s.contains(feeRate);
        QVERIFY2(sheets >= 2, "the summary and the obligation request print the fee rate 1.5%");
        QVERIFY(!text_.contains(
            QRegularExpression(QStringLiteral("Fee Rate[^\\n]*\\n[^\\n]*(?<![\\d.])2%"))));
    }

    // Every word of a long title prints whole (a line may break after a hyphen).
    void noWordCutInACell_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("key people") << kLongKeyTitle;
        QTest::newRow("lender's people") << kLongRelationTitle;
        QTest::newRow("lender's people, name") << QStringLiteral("Ruth Okafor-Lindqvist");
    }
    void noWordCutInACell()
    {
        QFETCH(QString, title);
        static const QRegularExpression pieces(QStringLiteral("[A-Za-z]+-?"));
        for (auto it = pieces.globalMatch(title); it.hasNext();) {
            const QString piece = it.next().captured();
            // A piece that ends in its hyphen may be followed by the rest of its word.
            const QString after =
                piece.endsWith(QLatin1Char('-')) ? QString() : QStringLiteral("(?![A-Za-z])");
            const QRegularExpression whole(
                QStringLiteral("(?<![A-Za-z])%1%2").arg(QRegularExpression::escape(piece), after));
            QVERIFY2(text_.contains(whole), qPrintable(QStringLiteral("\"%1\" is cut").arg(piece)));
        }
    }

    // One entry per form in print order; its sheets under it in order; every sheet once.
    void outline()
    {
        const QJsonObject json =
            QJsonDocument::fromJson(
                ToolOutput(QStringLiteral("qpdf"),
                           {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf_})
                    .toUtf8())
                .object();
        const QJsonArray forms = json.value(QStringLiteral("outlines")).toArray();
        QStringList titles;
        int next = 1;
        QString debtsUnder;
        for (const QJsonValue &f : forms) {
            const QJsonObject form = f.toObject();
            titles.append(form.value(QStringLiteral("title")).toString());
            QCOMPARE(form.value(QStringLiteral("destpageposfrom1")).toInt(), next);
            for (const QJsonValue &k : form.value(QStringLiteral("kids")).toArray()) {
                const QJsonObject sheet = k.toObject();
                QCOMPARE(sheet.value(QStringLiteral("destpageposfrom1")).toInt(), next++);
                if (sheet.value(QStringLiteral("title")).toString() ==
                    QLatin1String("Attachment - Schedule Of Installment Debts"))
                    debtsUnder = titles.last();
            }
        }
        QCOMPARE(next - 1, int(sheets_.size()));
        const QStringList expected{"6150-1 Application For Loan And Guarantee",
                                   "715-6 Compliance Statement",
                                   "3320-20 Request For Environmental Information",
                                   "6150-2 Non-Relocation And Market Capacity Information Report",
                                   "715-3 Notice to Contractors and Applicants",
                                   "Project Summary",
                                   "3320-3 Request for Obligation of Funds",
                                   "6150-3 Conditional Commitment for Guarantee",
                                   "6150-5 Loan Note Guarantee",
                                   "6150-4 Lender's Agreement",
                                   "6150-6 Assignment Guarantee Agreement",
                                   "3517-19 Guaranteed Loan Closing Report",
                                   "8264-38 Civil Rights Impact Analysis Certification",
                                   "6150-7 Certificate of Incumbency and Signature"};
        QCOMPARE(titles, expected);
        QCOMPARE(debtsUnder, expected.first()); // the debts' list page continues the application
        const QJsonObject first = forms.first().toObject();
        QCOMPARE(first.value(QStringLiteral("kids"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("title"))
                     .toString(),
                 QStringLiteral("Page 1 of 11"));
    }

    void documentProperties()
    {
        const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf_});
        QCOMPARE(InfoField(info, QStringLiteral("Title")),
                 QStringLiteral("Smith Bakery \u2014 loan package"));
        QCOMPARE(
            InfoField(info, QStringLiteral("Subject")),
            QStringLiteral("Borrower: Hollis Creek Fabrication, Inc.; loan amount $1,850,000.00"));
        QCOMPARE(InfoField(info, QStringLiteral("Author")),
                 QStringLiteral("Cedar Valley Community Bank"));
        QVERIFY2(InfoField(info, QStringLiteral("Creator"))
                     .contains(QRegularExpression(
                         QStringLiteral("^QV Parvane 2000 \\d+\\.\\d+\\.\\d+$"))),
                 qPrintable(InfoField(info, QStringLiteral("Creator"))));
    }

    void pdfaWithEveryFontEmbedded()
    {
        QCOMPARE(
            InfoField(ToolOutput(QStringLiteral("pdfinfo"), {pdf_}), QStringLiteral("PDF version")),
            QStringLiteral("1.4"));
        const QString xmp = ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf_});
        QVERIFY2(xmp.contains(QRegularExpression(QStringLiteral("pdfaid:part[^0-9]{0,40}1"))),
                 qPrintable(xmp));
        QVERIFY(
            xmp.contains(QRegularExpression(QStringLiteral("pdfaid:conformance[^A-Za-z]{0,40}B"))));
        // The XMP names the same author and subject as the document information.
        QVERIFY(xmp.contains(QStringLiteral("Cedar Valley Community Bank")));
        QVERIFY(xmp.contains(
            QStringLiteral("Hollis Creek Fabrication, Inc.; loan amount $1,850,000.00")));
        const QStringList fonts = ToolOutput(QStringLiteral("pdffonts"), {pdf_})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(fonts.size() > 2);
        for (const QString &line : fonts.mid(2)) {
            // name type... encoding emb sub uni object-number generation: emb is fifth from the
            // end.
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(f.size() >= 6 && f[f.size() - 5] == QLatin1String("yes"), qPrintable(line));
        }
    }

    // Without --pdfa the file is an ordinary PDF with the same outline and properties.
    void plainPdfHasNoPdfAIdentification()
    {
        const QString pdf = dir_.filePath(QStringLiteral("plain.pdf"));
        QCOMPARE(
            qv::RunPrintCommand({QStringLiteral("--print"), project_, QStringLiteral("--forms"),
                                 QStringLiteral("notice"), QStringLiteral("--pdf"), pdf},
                                AppPath()),
            0);
        QVERIFY(!ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf})
                     .contains(QStringLiteral("pdfaid")));
        QCOMPARE(InfoField(ToolOutput(QStringLiteral("pdfinfo"), {pdf}), QStringLiteral("Author")),
                 QStringLiteral("Cedar Valley Community Bank"));
    }

    // A lender and a borrower holding control characters: the page text is theirs, but the XMP
    // packet leaves out what XML cannot hold, so the PDF/A stays well-formed.
    void xmpWellFormedWithControlCharacters()
    {
        const QString project = dir_.filePath(QStringLiteral("controls.qv2"));
        const QString e = printtest::WriteSampleVariant(project, [] {
            return qv::RunSql(qv::WorkingDb(), QStringLiteral("UPDATE Lender SET LEND_NAME = ?"),
                              {QStringLiteral("Cedar\u0001 Valley\u001f Bank\u000b")}) +
                   qv::RunSql(qv::WorkingDb(), QStringLiteral("UPDATE Borrower SET BORR_NAME = ?"),
                              {QStringLiteral("Hollis <Creek> & \u0008Sons")});
        });
        QVERIFY2(e.isEmpty(), qPrintable(e));
        const QString pdf = dir_.filePath(QStringLiteral("controls.pdf"));
        QCOMPARE(qv::RunPrintCommand({QStringLiteral("--print"), project, QStringLiteral("--forms"),
                                      QStringLiteral("notice"), QStringLiteral("--pdf"), pdf,
                                      QStringLiteral("--pdfa")},
                                     AppPath()),
                 0);
        const QString xmp = ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf});
        QVERIFY2(xmp.contains(QStringLiteral("x:xmpmeta")), qPrintable(xmp));
        QXmlStreamReader reader(xmp.mid(xmp.indexOf(QStringLiteral("<x:xmpmeta"))));
        while (!reader.atEnd() && !reader.hasError())
            reader.readNext();
        QVERIFY2(!reader.hasError() ||
                     reader.error() == QXmlStreamReader::PrematureEndOfDocumentError,
                 qPrintable(reader.errorString() + QLatin1Char('\n') + xmp));
        QVERIFY(xmp.contains(QStringLiteral("Cedar Valley Bank")));
        QVERIFY(xmp.contains(QStringLiteral("Hollis &lt;Creek&gt; &amp; Sons")));
        QCOMPARE(InfoField(ToolOutput(QStringLiteral("pdfinfo"), {pdf}), QStringLiteral("Author")),
                 QStringLiteral("Cedar Valley Bank"));
    }

private:
    QTemporaryDir dir_;
    QString project_;
    QString pdf_;
    QStringList sheets_;
    QString text_;
};

QTEST_MAIN(TestPrintPackage)
#include "tst_printpackage.moc"
