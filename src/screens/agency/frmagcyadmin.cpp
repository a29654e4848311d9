#include "screens/agency/frmagcyadmin.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "screens/agency/analysisscreens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kOfficeTable = QStringLiteral("AGCY_GLOBAL");
// The office columns in the order the office statement writes them.
const QStringList kOfficeColumns{"AGCY_OFFICER_1", "AGCY_OFFICER_TITLE_1", "AGCY_AREA_OF_RESPON", "AGCY_OFFICER_2",
                                 "AGCY_OFFICER_TITLE_2", "AGCY_ADDRESS", "AGCY_CITY", "AGCY_STATE", "AGCY_ZIP"};

} // namespace

frmAGCYAdmin::frmAGCYAdmin(QWidget *parent) : EntryScreen(parent)
{
    setObjectName(QStringLiteral("frmAGCYAdmin"));
    setWindowTitle(QStringLiteral("AGCY Administrative Information"));
    // The office row lives in the global database: this set only gives the fields their
    // behaviour; SaveOffice writes them.
    office_ = new FieldSet(kOfficeTable, this);
    office_->save = [this] { SaveScreen(); };
    dates_ = new FieldSet(QStringLiteral("Project"), this);
    dates_->save = [this] { SaveScreen(); };
    RegisterFields(office_);
    RegisterFields(dates_);

    auto text = [this](const QString &name, const QString &column, int length) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        FieldSpec s;
        s.column = column;
        s.kind = kTextField;
        s.maxLength = length;
        s.save = 0;
        return office_->Add(e, s);
    };
    auto date = [this](const QString &name, const QString &column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        FieldSpec s;
        s.column = column;
        s.kind = kMaskedField;
        s.selectAll = true;
        s.dateCheck = true;
        s.format = QStringLiteral("m/d/yyyy");
        s.maxLength = 10;
        s.save = 1;
        return dates_->Add(e, s);
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    outer->addWidget(ScreenTitle(QStringLiteral("lblTitle"),
                                 QStringLiteral("Information for Certificate of Incumbency and Signature"), this));

    auto *officials = new QGroupBox(this);
    officials->setObjectName(QStringLiteral("picOfficials"));
    auto *g = new QGridLayout(officials);
    FormGrid(g);
    AddRow(g, 0, Caption(QStringLiteral("lblOfficer1"), QStringLiteral("Verifying Official's Name"), this),
           text(QStringLiteral("txtOfficer1"), QStringLiteral("AGCY_OFFICER_1"), 100), 0, 1);
    AddRow(g, 1, Caption(QStringLiteral("lblOfficerTitle1"), QStringLiteral("Verifying Official's Title"), this),
           text(QStringLiteral("txtOfficerTitle1"), QStringLiteral("AGCY_OFFICER_TITLE_1"), 100), 0, 1);
    AddRow(g, 2, Caption(QStringLiteral("lblOfficer2"), QStringLiteral("Signing Official's Name"), this),
           text(QStringLiteral("txtOfficer2"), QStringLiteral("AGCY_OFFICER_2"), 100), 0, 1);
    AddRow(g, 3, Caption(QStringLiteral("lblOfficerTitle2"), QStringLiteral("Signing Official's Title"), this),
           text(QStringLiteral("txtOfficerTitle2"), QStringLiteral("AGCY_OFFICER_TITLE_2"), 100), 0, 1);
    AddRow(g, 4, Caption(QStringLiteral("lblAreaOfRespon"), QStringLiteral("Area of Responsibility"), this),
           text(QStringLiteral("txtAreaOfRespon"), QStringLiteral("AGCY_AREA_OF_RESPON"), 100), 0, 1);
    g->setColumnStretch(1, 1);
    outer->addWidget(officials);

    auto *address = Frame(QStringLiteral("picAddress"), QStringLiteral("AGCY Address"), this);
    auto *a = new QGridLayout(address);
    FormGrid(a);
    AddRow(a, 0, Caption(QStringLiteral("lblAddress"), QStringLiteral("Street"), this),
           text(QStringLiteral("txtAddress"), QStringLiteral("AGCY_ADDRESS"), 100), 0, 3);
    QLineEdit *city = text(QStringLiteral("txtCity"), QStringLiteral("AGCY_CITY"), 100);
    AddRow(a, 1, Caption(QStringLiteral("lblCity"), QStringLiteral("City, State, Zip"), this), city, 0, 1);
    a->addWidget(Narrow(text(QStringLiteral("txtState"), QStringLiteral("AGCY_STATE"), 2), 3), 1, 2);
    a->addWidget(Narrow(text(QStringLiteral("txtZip"), QStringLiteral("AGCY_ZIP"), 10), 10), 1, 3);
    a->setColumnStretch(1, 1);
    outer->addWidget(address);

    auto *other = Frame(QStringLiteral("picOther"), QStringLiteral("Other Information"), this);
    auto *o = new QGridLayout(other);
    FormGrid(o);
    AddRow(o, 0, Caption(QStringLiteral("lblDateLoanNoteGuar"), QStringLiteral("Date of Loan Note Guarantee"), this),
           Narrow(date(QStringLiteral("mskDateLoanNoteGuar"), QStringLiteral("DATE_LOAN_NOTE_GUAR")), 10), 0, 1);
    AddRow(o, 1, Caption(QStringLiteral("lblDateLenderAgree"), QStringLiteral("Date of Lender's  Agreement"), this),
           Narrow(date(QStringLiteral("mskDateLenderAgree"), QStringLiteral("DATE_LENDER_AGREE")), 10), 0, 1);
    AddRow(o, 2, Caption(QStringLiteral("lblDateAssignAgree"), QStringLiteral("Date of Assignment Guarantee Agreement"), this),
           Narrow(date(QStringLiteral("mskDateAssignAgree"), QStringLiteral("DATE_ASSIGN_AGREE")), 10), 0, 1);
    auto *note = new QLabel(QStringLiteral("NOTE: Leave Blank if Not Included in the Certificate of Incumbency and Signature"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    o->addWidget(note, 0, 2, 3, 1);
    o->setColumnStretch(2, 1);
    // The frames' titles are bold; their texts stay regular.
    for (QWidget *w : other->findChildren<QWidget *>() + address->findChildren<QWidget *>()) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
    outer->addWidget(other);
    outer->addStretch(1);

    LoadOffice();
    dates_->Load();
}

frmAGCYAdmin::~frmAGCYAdmin()
{
    Unload();
    // The fields lose the focus while the window goes away: nothing of this screen runs then.
    office_->save = nullptr;
    dates_->save = nullptr;
}

void frmAGCYAdmin::LoadOffice()
{
    // The global database is delivered with the office row; one is added when it is missing.
    ReportSaveError(kOfficeTable, EnsureOneRow(GlobalDb(), kOfficeTable));
    office_->Show(ReadSingleRow(GlobalDb(), kOfficeTable));
}

bool frmAGCYAdmin::SaveOffice()
{
    QList<SqlAssign> assigns;
    for (const QString &c : kOfficeColumns)
        assigns.append(SqlAssignOfGlobalControl(kOfficeTable, c, office_->Text(c)));
    const QString e = RunUpdate(GlobalDb(), kOfficeTable, assigns);
    ReportSaveError(kOfficeTable, e);
    return e.isEmpty();
}

void frmAGCYAdmin::SaveScreen()
{
    if (SaveOffice())
        dates_->Save();
}

void RegisterCertificateScreen()
{
    RegisterScreen(kSecCertificate, [](QWidget *parent) -> QWidget * { return new frmAGCYAdmin(parent); });
}

} // namespace qv
