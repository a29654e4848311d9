/*
 * Builds the fixed-size about box in its constructor: picture and texts on top, a separator line,
 * then the buttons at the lower right. OK closes the dialog, while the system-information button
 * leaves it open and runs a static method that needs no dialog of its own.
 */
#include "app/frmabout.h"
#include "app/icons.h"

#include "app/programs.h"
#include "app/version.h"
#include "rules/message.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

FrmAbout::FrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("QV Parvane 2000"));

    // The widgets are made without a parent; they become children of the dialog once their layouts
    // are joined to the outer one, and are deleted with it.
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(ShellPixmap(QStringLiteral("app"), 64));
    picture->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(QStringLiteral("QV Parvane 2000"));
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSize(12);
    f.setBold(true);
    title->setFont(f);
    auto *version = new QLabel(VersionText());
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *description =
        new QLabel(QStringLiteral("<b>Application Description: </b>This application is used to "
                                  "complete forms needed to process a "
                                  "Quillvale guaranteed loan.  Included with this application are "
                                  "the regulations used in making "
                                  "and servicing this type of loan."));
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    // Word-wrapped text has no natural width, so this minimum keeps the description from being
    // laid out as a tall, narrow column.
    description->setMinimumWidth(360);

    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("linSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK even before a button has the focus.
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."));
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &FrmAbout::StartSystemInfo);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(description);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addLayout(buttons);
    // Just this layout is given the dialog; the nested ones and their widgets are handed over by
    // addLayout and addWidget.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // Ties the dialog to the layout's size hint, so it follows the font and the texts and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmAbout::StartSystemInfo()
{
    // The message appears when StartFirstProgram reports that it started none of the listed
    // programs.
    if (!StartFirstProgram(kSystemInfoPrograms))
        ShowMessage(QStringLiteral("System Information Is Unavailable At This Time"),
                    QStringLiteral("QV Parvane 2000"), MsgIcon::None);
}

} // namespace qv
