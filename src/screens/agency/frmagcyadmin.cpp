/*
 * Edits two rows from two databases on one screen: the shared office row of the global database
 * and the current project's agreement dates. Each has its own FieldSet, but both save hooks lead
 * to SaveScreen, which writes the office first and the dates only if that succeeded. The office
 * values are compared with officeRead_, the copy taken at load or at the last good save, so that
 * changes from another seat are noticed. That copy must keep the order of kOfficeColumns.
 */
#include "screens/agency/frmagcyadmin.h"

#include "entry/screenregistry.h"
#include "entry/fielddifferences.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "screens/registration.h"
#include "office/fieldmerge.h"
#include "db/moddb.h"
#include "office/sharedlists.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kOfficeTable = QStringLiteral("AGCY_GLOBAL");
// The office columns in the order the office statement writes them.
const QStringList kOfficeColumns{"AGCY_OFFICER_1", "AGCY_OFFICER_TITLE_1", "AGCY_AREA_OF_RESPON",
                                 "AGCY_OFFICER_2", "AGCY_OFFICER_TITLE_2", "AGCY_ADDRESS",
                                 "AGCY_CITY",      "AGCY_STATE",           "AGCY_ZIP"};

} // namespace

frmAGCYAdmin::frmAGCYAdmin(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYAdmin"), QStringLiteral("AGCY Administrative Information"),
                  parent)
{
    // The office row lives in the global database: this set only gives the fields their
    // behaviour; SaveOffice writes them.
    office_ = new FieldSet(kOfficeTable, this);
    // A save asked for by either set covers both, so an office problem also holds back a date that
    // was just typed.
    office_->save = [this] { SaveScreen(); };
    dates_ = new FieldSet(QStringLiteral("Project"), this);
    dates_->save = [this] { SaveScreen(); };
    RegisterFields(office_);
    RegisterFields(dates_);

    // The fields in screen order, which is the tab order.
    const struct {
        const char *name, *column;
        int length;
    } office[] = {{"txtOfficer1", "AGCY_OFFICER_1", 100},
                  {"txtOfficerTitle1", "AGCY_OFFICER_TITLE_1", 100},
                  {"txtOfficer2", "AGCY_OFFICER_2", 100},
                  {"txtOfficerTitle2", "AGCY_OFFICER_TITLE_2", 100},
                  {"txtAreaOfRespon", "AGCY_AREA_OF_RESPON", 100},
                  {"txtAddress", "AGCY_ADDRESS", 100},
                  {"txtCity", "AGCY_CITY", 100},
                  {"txtState", "AGCY_STATE", 2},
                  {"txtZip", "AGCY_ZIP", 10}};
    // This order differs from kOfficeColumns, where the area of responsibility comes third. The
    // two need not agree, because the fields are found by column name and never by position.
    for (const auto &f : office)
        office_->Line(QLatin1String(f.name),
                      {.column = QLatin1String(f.column), .maxLength = f.length, .save = 0});
    dates_->Date(QStringLiteral("mskDateLoanNoteGuar"), {.column = "DATE_LOAN_NOTE_GUAR"});
    dates_->Date(QStringLiteral("mskDateLenderAgree"), {.column = "DATE_LENDER_AGREE"});
    dates_->Date(QStringLiteral("mskDateAssignAgree"), {.column = "DATE_ASSIGN_AGREE"});

    QVBoxLayout *outer = ScreenColumn(
        this, QStringLiteral("Information for Certificate of Incumbency and Signature"), 10);
    outer->addWidget(OfficialsFrame());
    outer->addWidget(AddressFrame());
    outer->addWidget(OtherFrame());
    outer->addStretch(1);

    // Loading comes after the declarations, since both calls fill the fields created above.
    LoadOffice();
    dates_->Load();
}

// Only places fields the constructor has already declared; office_ looks them up by column, so a
// column named here but not declared there would have no field to place.
QWidget *frmAGCYAdmin::OfficialsFrame()
{
    auto *officials = new QGroupBox(this);
    officials->setObjectName(QStringLiteral("picOfficials"));
    auto *g = new QGridLayout(officials);
    FormGrid(g);
    const struct {
        const char *name, *caption, *column;
    } rows[] = {{"lblOfficer1", "Verifying Official's Name", "AGCY_OFFICER_1"},
                {"lblOfficerTitle1", "Verifying Official's Title", "AGCY_OFFICER_TITLE_1"},
                {"lblOfficer2", "Signing Official's Name", "AGCY_OFFICER_2"},
                {"lblOfficerTitle2", "Signing Official's Title", "AGCY_OFFICER_TITLE_2"},
                {"lblAreaOfRespon", "Area of Responsibility", "AGCY_AREA_OF_RESPON"}};
    int r = 0;
    for (const auto &row : rows)
        AddRow(g, r++, Caption(QLatin1String(row.name), QLatin1String(row.caption), this),
               office_->Field(QLatin1String(row.column)), 0, 1);
    g->setColumnStretch(1, 1);
    return officials;
}

QWidget *frmAGCYAdmin::AddressFrame()
{
    auto *address = Frame(QStringLiteral("picAddress"), QStringLiteral("AGCY Address"), this);
    auto *a = new QGridLayout(address);
    FormGrid(a);
    // The street spans the three columns that city, state and zip share in the row below, which
    // keeps both rows equally wide.
    AddRow(a, 0, Caption(QStringLiteral("lblAddress"), QStringLiteral("Street"), this),
           office_->Field(QStringLiteral("AGCY_ADDRESS")), 0, 3);
    AddRow(a, 1, Caption(QStringLiteral("lblCity"), QStringLiteral("City, State, Zip"), this),
           office_->Field(QStringLiteral("AGCY_CITY")), 0, 1);
    a->addWidget(Narrow(office_->Field(QStringLiteral("AGCY_STATE")), 3), 1, 2);
    a->addWidget(Narrow(office_->Field(QStringLiteral("AGCY_ZIP")), 10), 1, 3);
    // Only the city column stretches; state and zip keep the narrow widths set above.
    a->setColumnStretch(1, 1);
    RegularTexts(address);
    return address;
}

QWidget *frmAGCYAdmin::OtherFrame()
{
    auto *other = Frame(QStringLiteral("picOther"), QStringLiteral("Other Information"), this);
    auto *o = new QGridLayout(other);
    FormGrid(o);
    const struct {
        const char *name, *caption, *column;
    } rows[] = {
        {"lblDateLoanNoteGuar", "Date of Loan Note Guarantee", "DATE_LOAN_NOTE_GUAR"},
        {"lblDateLenderAgree", "Date of Lender's  Agreement", "DATE_LENDER_AGREE"},
        {"lblDateAssignAgree", "Date of Assignment Guarantee Agreement", "DATE_ASSIGN_AGREE"}};
    int r = 0;
    for (const auto &row : rows)
        AddRow(o, r++, Caption(QLatin1String(row.name), QLatin1String(row.caption), this),
               Narrow(dates_->Field(QLatin1String(row.column)), 10), 0, 1);
    auto *note = new QLabel(
        QStringLiteral(
            "NOTE: Leave Blank if Not Included in the Certificate of Incumbency and Signature"),
        this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    // The note stands to the right of the dates and spans their three rows. A fourth date would
    // need a larger row span here.
    o->addWidget(note, 0, 2, 3, 1);
    o->setColumnStretch(2, 1);
    RegularTexts(other);
    return other;
}

// The row is ensured before it is read, so a new global database still yields something to show. A
// failure to add it is reported, and the read is tried all the same.
void frmAGCYAdmin::LoadOffice()
{
    // The global database is delivered with the office row; one is added when it is missing.
    ReportSaveError(kOfficeTable, EnsureOneRow(GlobalDb(), kOfficeTable));
    const QSqlRecord row = ReadSingleRow(GlobalDb(), kOfficeTable);
    office_->Show(row);
    // If no row comes back the list stays empty, so values from an earlier read cannot pass for
    // the current ones.
    officeRead_.clear();
    if (!row.isEmpty())
        for (const QString &c : kOfficeColumns)
            officeRead_.append(row.value(c));
}

// Writes the fields changed here since the row was read; a field another seat changed too is
// the officer's choice.
bool frmAGCYAdmin::SaveOffice()
{
    // kOfficeColumns, officeRead_ and edit.mine run in parallel: the same index means the same
    // column in each. A column added to the list is picked up by both loops, in LoadOffice and
    // here.
    RowEdit edit{kOfficeTable, {}, {}, kOfficeColumns, officeRead_, {}};
    for (const QString &c : kOfficeColumns) {
        // All nine values are converted before the database is touched, so one that cannot be
        // converted stops the whole office save and nothing is written.
        const SqlAssign a = SqlAssignOfGlobalControl(kOfficeTable, c, office_->Text(c));
        if (!a.error.isEmpty()) {
            ReportSaveError(kOfficeTable, a.error);
            return false;
        }
        edit.mine.append(a.value);
    }
    // Returning true lets SaveScreen go on to the project dates, which do not depend on the shared
    // database. officeRead_ is left as it was, so the typed values still count as changes at the
    // next save.
    if (SharedListsUnavailable() || SharedListsReadOnly())
        return true; // the status bar says why; the screen keeps what was typed
    MergeResult merged;
    {
        // The inner block ends the transaction before the officer is asked anything, so it is not
        // held open while a question waits for an answer. Commit is tried only if the merge gave
        // no error.
        Transaction t(GlobalDb());
        merged = MergeRow(GlobalDb(), edit);
        if (merged.error.isEmpty() && !t.Commit())
            merged.error = QStringLiteral("The office defaults could not be written");
    }
    QString e = merged.error;
    // Say a title was read as "Director", typed here as "State Director" and meanwhile stored by
    // another seat as "Acting Director": it comes back as a difference, and the officer's choice
    // is written in a second step.
    if (e.isEmpty() && !merged.differences.isEmpty())
        e = WriteFields(GlobalDb(), edit,
                        ChooseOwnValues(QStringLiteral("the office defaults"), kOfficeTable,
                                        merged.differences));
    ReportSaveError(kOfficeTable, e);
    // Only a save without error moves the comparison base. After a failure the old base stays, so
    // the next attempt still sees the same fields as changed.
    if (e.isEmpty())
        officeRead_ = edit.mine;
    return e.isEmpty();
}

// Runs the office first because its result decides whether the dates are written at all.
void frmAGCYAdmin::SaveScreen()
{
    if (SaveOffice())
        dates_->Save();
}

void RegisterCertificateScreen()
{
    // The shell gets a factory and not a screen, so the rows are read when the screen is created
    // and not at registration.
    RegisterScreen(kSecCertificate,
                   [](QWidget *parent) -> QWidget * { return new frmAGCYAdmin(parent); });
}

} // namespace qv
