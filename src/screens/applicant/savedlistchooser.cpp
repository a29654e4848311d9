#include "screens/applicant/savedlistchooser.h"

#include "entry/shellaccess.h"
#include "entry/fieldset.h"
#include "entry/gridview.h"
#include "screens/registration.h"
#include "office/savedlists.h"
#include "rules/message.h"
#include "db/moddb.h"
#include "office/sharedlists.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

SavedListChooser::SavedListChooser(SavedListChooserDef def, QWidget *parent)
    : QDialog(parent), def_(std::move(def))
{
    setObjectName(def_.objectName);
    setWindowTitle(def_.title);
    setModal(true);
    GridDef d;
    d.objectName = def_.gridObjectName;
    d.table = def_.table;
    d.database = QLatin1String(kGlobalDb);
    d.readOnly = true;
    d.keyFilter = false;
    d.columns = def_.columns;
    auto *model = new GridModel(d, this);
    model->Reload();
    grid_ = new GridView(model, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *select = new QPushButton(def_.selectCaption, this);
    select->setObjectName(QStringLiteral("cmdSelect"));
    select->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &SavedListChooser::SelectCurrent);
    connect(cancel, &QPushButton::clicked, this, &SavedListChooser::CancelChoice);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &SavedListChooser::SelectCurrent);
    resize(def_.width, 360);
    SetOpenExistingToolTip(def_.toolTip);
}

void SavedListChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (grid_->Model()->DataRowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->selectRow(0);
}

void SavedListChooser::closeEvent(QCloseEvent *event)
{
    SetOpenExistingToolTip(QString());
    QDialog::closeEvent(event);
}

void SavedListChooser::SelectCurrent()
{
    const QModelIndex current = grid_->currentIndex();
    const QString key = current.isValid() ? grid_->Model()->Text(current.row(), 0) : QString();
    *def_.chosenKey = key.isEmpty() ? -1 : key.toInt();
    accept();
    def_.loadChosen();
}

void SavedListChooser::CancelChoice()
{
    *def_.chosenKey = -1;
    reject();
    def_.loadChosen();
}

void LoadChosenEntry(int key, const QString &name, const QString &title,
                     const QString &noInsertText, const QString &what,
                     const std::function<bool(int, QString *)> &copy,
                     const std::function<void()> &reload)
{
    if (key < 0)
        return;
    if (ShowMessage(QStringLiteral("You Have Selected ") + name +
                        QStringLiteral(" to Insert Into This Record.  Do You Wish to Continue"),
                    title, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        ShowMessage(noInsertText, QString(), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    QString error;
    if (!copy(key, &error)) {
        ReportSaveError(what, error);
        return;
    }
    reload();
}

} // namespace qv
