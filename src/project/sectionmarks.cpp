/*
 * Keeps the section marks in one array that lives as long as the program and copies them from and
 * to the Project row, index i matching column CHECK_i. Loading replaces the whole array; changes
 * are made through the reference that SectionMarks() hands out and reach the database only when
 * SaveSectionMarks() runs.
 */
#include "project/sectionmarks.h"

#include "db/moddb.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

SectionMarkArray &SectionMarks()
{
    static SectionMarkArray marks{};
    return marks;
}

void LoadSectionMarks()
{
    SectionMarkArray &marks = SectionMarks();
    // Zeroed before the query, so a failed read or an absent row leaves no marks of the project
    // before.
    marks.fill(0);
    QStringList columns;
    for (int i = 0; i < kSectionCount; ++i)
        columns.append(QStringLiteral("CHECK_%1").arg(i));
    QSqlQuery q(WorkingDb());
    if (!q.exec(
            QStringLiteral("SELECT %1 FROM Project LIMIT 1").arg(columns.join(QLatin1Char(',')))) ||
        !q.next())
        return;
    for (int i = 0; i < kSectionCount; ++i)
        marks[i] = static_cast<std::uint8_t>(q.value(i).toInt());
}

QString SaveSectionMarks()
{
    QStringList assigns;
    QVariantList values;
    for (int i = 0; i < kSectionCount; ++i) {
        assigns.append(QStringLiteral("CHECK_%1 = ?").arg(i));
        values.append(int(SectionMarks()[i]));
    }
    // Project holds one row: no WHERE clause.
    return RunSql(WorkingDb(),
                  QStringLiteral("UPDATE Project SET ") + assigns.join(QLatin1Char(',')), values);
}

MarkPicture MarkPictureOf(int status)
{
    switch (status) {
    case 0:
    case 2:
        return MarkPicture::None;
    case 1:
        return MarkPicture::Question;
    case 3:
        return MarkPicture::Check;
    default:
        return MarkPicture::Unchanged;
    }
}

bool ProjectNeedsMarketSections()
{
    QSqlQuery q(WorkingDb());
    if (!q.exec(QStringLiteral("SELECT PROJ_LOAN_AMT, Num_Employees FROM Project LIMIT 1")) ||
        !q.next())
        return false;
    if (q.value(0).isNull() || q.value(1).isNull())
        return false;
    // The amount must exceed the limit: 1000000 gives false, 1000000.01 with an answer of 1 gives
    // true.
    return q.value(0).toDouble() > 1000000.0 && q.value(1).toInt() == 1;
}

} // namespace qv
