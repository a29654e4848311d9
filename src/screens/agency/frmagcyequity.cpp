/*
 * Shows six years of balance sheets side by side and derives totals, tangible equity and ratios
 * from the typed amounts. EquitySheet describes the lines by column patterns, and the Sheet calls
 * back into Recompute to fill the computed cells and into SaveScreen to store them. Computing and
 * saving wait for the first activation: the constructor switches the sheet to not ready and
 * OnFirstActivation switches it on. Later activations recompute and save. SaveScreen writes the
 * AGCY_Equity row in several updates and stops at the first that fails.
 */
#include "screens/agency/frmagcyequity.h"

#include "entry/screenregistry.h"
#include "entry/fieldset.h"
#include "entry/formlayout.h"
#include "entry/sections.h"
#include "entry/sheet.h"
#include "entry/textfilter.h"
#include "screens/registration.h"
#include "rules/equitycalc.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kTable = QStringLiteral("AGCY_Equity");

// Declares the lines of the sheet. In a pattern %1 stands for the year number, so Curr_Assets_%1
// becomes Curr_Assets_4 for the fourth year. SaveScreen lists the same names again, so a renamed
// or added column has to be changed in both places.
SheetDecl EquitySheet()
{
    SheetDecl s;
    s.table = kTable;
    // The headings run in year order from 1 to 6: "Current Year" is year 4, the two projected
    // years are 5 and 6.
    s.yearHeadings = {QStringLiteral("Historic 3"),  QStringLiteral("Historic 2"),
                      QStringLiteral("Historic 1"),  QStringLiteral("Current Year"),
                      QStringLiteral("Projected 1"), QStringLiteral("Projected 2")};
    s.yearPattern = QStringLiteral("Year_%1");
    // Builds a line for typed amounts. The three computed lines start from the same helper and get
    // their computed flag afterwards.
    auto typed = [](const QString &caption, const QString &name, const QString &pattern,
                    const QString &ratio, const QString &rma) {
        SheetLine l;
        l.caption = caption;
        l.name = name;
        l.pattern = pattern;
        l.ratioPattern = ratio;
        l.rmaColumn = rma;
        return l;
    };
    // Intangible assets have neither a ratio nor an RMA column, hence the two empty arguments;
    // SaveScreen lists just their amounts.
    SheetLine intangibles =
        typed(QStringLiteral("Less Intangable Assets"), QStringLiteral("InTangAssets"),
              QStringLiteral("InTang_Assets_%1"), {}, {});
    SheetLine totalAssets =
        typed(QStringLiteral("TOTAL ASSETS"), QStringLiteral("TotalAssets"),
              QStringLiteral("Total_Assets_%1"), QStringLiteral("Total_Asset_Ratio_%1"),
              QStringLiteral("Total_Assets_RMA"));
    totalAssets.computed = true;
    totalAssets.bold = true;
    totalAssets.ratioShown = false; // always 100 %: kept and saved, not shown
    // The RMA figure is hidden in the same way as the ratio, yet Total_Assets_RMA stays among the
    // columns SaveScreen writes.
    totalAssets.rmaShown = false;
    SheetLine totalLiab =
        typed(QStringLiteral("TOTAL LIABILITIES"), QStringLiteral("TotalLiab"),
              QStringLiteral("Total_Liab_%1"), QStringLiteral("Total_Liab_Ratio_%1"),
              QStringLiteral("Total_Liab_RMA"));
    // As a computed line it gets its values from Recompute through SetResult.
    totalLiab.computed = true;
    totalLiab.bold = true;
    SheetLine equity = typed(QStringLiteral("TANGIBLE EQUITY"), QStringLiteral("Equity"),
                             QStringLiteral("Equity_%1"), QStringLiteral("Equity_Ratio_%1"),
                             QStringLiteral("Equity_RMA"));
    equity.computed = true;
    equity.bold = true;
    s.lines = {typed(QStringLiteral("Current Assets"), QStringLiteral("CurrAssets"),
                     QStringLiteral("Curr_Assets_%1"), QStringLiteral("Curr_Asset_Ratio_%1"),
                     QStringLiteral("Curr_Assets_RMA")),
               typed(QStringLiteral("Non-Current Assets"), QStringLiteral("NonCurrAssets"),
                     QStringLiteral("Non_Curr_Assets_%1"),
                     QStringLiteral("Non_Curr_Asset_Ratio_%1"),
                     QStringLiteral("Non_Curr_Assets_RMA")),
               intangibles,
               totalAssets,
               typed(QStringLiteral("Current Liabilities"), QStringLiteral("CurrLiab"),
                     QStringLiteral("Curr_Liab_%1"), QStringLiteral("Curr_Liab_Ratio_%1"),
                     QStringLiteral("Curr_Liab_RMA")),
               typed(QStringLiteral("Non-Current Liabilities"), QStringLiteral("NonCurrLiab"),
                     QStringLiteral("Non_Curr_Liab_%1"), QStringLiteral("Non_Curr_Liab_Ratio_%1"),
                     QStringLiteral("Non_Curr_Liab_RMA")),
               totalLiab,
               equity};
    return s;
}

} // namespace

frmAGCYEquity::frmAGCYEquity(QWidget *parent)
    : EntryScreen(QStringLiteral("frmAGCYEquity"), QStringLiteral("Equity Ratio Analysis"), parent)
{
    QVBoxLayout *outer = ScreenColumn(this, QStringLiteral("Equity Ratio Analysis"));
    outer->addWidget(SectionLabel(
        QStringLiteral("lblHeading"),
        QStringLiteral("Historical and Projected Balance Sheets (in $1,000's)  * All Ratios are "
                       "Compared to Total Assets"),
        this));

    sheet_ = new Sheet(QStringLiteral("picSheet"), EquitySheet(), this);
    sheet_->SetReady(false); // the first activation shows the figures as loaded
    sheet_->saveOnAmountEntry = true;
    // The sheet knows nothing about balance sheets; these two callbacks connect it to the
    // calculation and to the updates of this class.
    sheet_->compute = [this] { Recompute(); };
    sheet_->save = [this] { SaveScreen(); };
    RegisterFields(sheet_->Fields());
    outer->addWidget(sheet_);

    // The description lives on the same row as the figures but in a field set of its own. Its
    // field has save = 0 and its save callback leads to SaveScreen, so the text is stored together
    // with the year labels.
    description_ = new FieldSet(kTable, this);
    MemoEdit *memo = description_->Memo("txtInTangDesc", {.column = "InTang_Desc", .save = 0});
    memo->setMinimumHeight(70);
    description_->save = [this] { SaveScreen(); };
    auto *caption = Caption(QStringLiteral("lblInTangDesc"),
                            QStringLiteral("Description of Intangible Assets"), this);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setBuddy(memo);
    outer->addWidget(caption);
    outer->addWidget(memo, 1);
    // Calling last() on an empty list is not allowed, so the sheet is asked first whether it has
    // inputs.
    if (!sheet_->TabOrder().isEmpty())
        QWidget::setTabOrder(sheet_->TabOrder().last(), memo);

    // The row is read once: the record that fills the description is also handed to the sheet, so
    // both show the same state.
    const QSqlRecord row = description_->Load();
    sheet_->Show(row);
    if (!sheet_->TabOrder().isEmpty())
        sheet_->TabOrder().first()->setFocus(); // the first input of year 1
}

// Recalculates the six years in one go, whichever cell was changed. The lambda lets the
// calculation fetch amounts by column name without knowing the sheet; the year's amounts are
// collected, analysed and turned into pairs of column and value, which are written back as
// results. Nothing is saved here.
void frmAGCYEquity::Recompute()
{
    const SheetNumber number = [this](const QString &column) { return sheet_->Number(column); };
    for (int y = 1; y <= Sheet::kYears; ++y)
        for (const auto &[column, value] :
             BalanceSheetResults(AnalyseBalanceSheet(BalanceSheetYearOf(number, y)), y))
            sheet_->SetResult(column, value);
}

// Writes the row in five updates: labels with the description, typed amounts, RMA figures, totals
// and ratios. A failed update ends the method, so the groups after it are not attempted.
void frmAGCYEquity::SaveScreen()
{
    // The check sits here so that it holds for every caller: the sheet, the description field and
    // the activation.
    if (!sheet_->CanSave())
        return;
    // Runs one update, reports its error and answers whether it succeeded; an empty error text
    // means success.
    auto run = [](const QList<SqlAssign> &assigns) {
        const QString e = RunUpdate(WorkingDb(), kTable, assigns);
        ReportSaveError(kTable, e);
        return e.isEmpty();
    };
    QList<SqlAssign> labels = sheet_->Assigns(Sheet::YearColumns(QStringLiteral("Year_%1")));
    labels += description_->Assigns({QStringLiteral("InTang_Desc")});
    if (!run(labels))
        return;
    // The typed amounts go out before the totals and ratios derived from them.
    if (!run(sheet_->Assigns(Sheet::YearColumns(
            QStringList{QStringLiteral("Curr_Assets_%1"), QStringLiteral("Non_Curr_Assets_%1"),
                        QStringLiteral("Curr_Liab_%1"), QStringLiteral("Non_Curr_Liab_%1"),
                        QStringLiteral("InTang_Assets_%1")}))))
        return;
    if (!run(sheet_->Assigns({QStringLiteral("Curr_Assets_RMA"),
                              QStringLiteral("Non_Curr_Assets_RMA"),
                              QStringLiteral("Total_Assets_RMA"), QStringLiteral("Curr_Liab_RMA"),
                              QStringLiteral("Non_Curr_Liab_RMA"), QStringLiteral("Total_Liab_RMA"),
                              QStringLiteral("Equity_RMA")})))
        return;
    if (!run(sheet_->Assigns(Sheet::YearColumns(QStringList{QStringLiteral("Total_Assets_%1"),
                                                            QStringLiteral("Total_Liab_%1"),
                                                            QStringLiteral("Equity_%1")}))))
        return;
    // Collects seven ratio columns for each year, 7 x 6 = 42 names, from Curr_Asset_Ratio_1 to
    // Equity_Ratio_6. The ratio columns say "Asset" where the amounts say "Assets", so their names
    // cannot be formed from one another.
    QStringList ratios;
    for (int y = 1; y <= Sheet::kYears; ++y)
        for (const char *p : {"Curr_Asset_Ratio_%1", "Non_Curr_Asset_Ratio_%1",
                              "Total_Asset_Ratio_%1", "Curr_Liab_Ratio_%1",
                              "Non_Curr_Liab_Ratio_%1", "Total_Liab_Ratio_%1", "Equity_Ratio_%1"})
            ratios.append(QString::fromLatin1(p).arg(y));
    // The result is not needed, because no update follows; run has reported an error by then.
    run(sheet_->Assigns(ratios));
}

void frmAGCYEquity::OnFirstActivation()
{
    // The figures show as loaded; from now on the sheet recomputes and saves.
    sheet_->SetReady(true);
}

void frmAGCYEquity::OnActivation()
{
    // The first call only drops the flag, so this method leaves the figures as they were loaded
    // when the screen opens.
    if (firstActivation_) {
        firstActivation_ = false;
        return;
    }
    // This is the sheet's Recompute, not the method of the same name in this class. SaveScreen
    // follows it so that the fresh results are stored.
    sheet_->Recompute();
    SaveScreen();
}

// The factory states QWidget * as its return type and builds the screen when it is called.
void RegisterEquityScreen()
{
    RegisterScreen(kSecEquityAnalysis,
                   [](QWidget *parent) -> QWidget * { return new frmAGCYEquity(parent); });
}

} // namespace qv
