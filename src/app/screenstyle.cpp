// The colours of a screen and the Lender lock: the screen colour of the options on the screen and
// its frames, and, for a Lender on an agency screen, every control disabled by the first three
// letters of its name.
#include "app/navigate.h"
#include "app/frmprojmenu.h"
#include "entry/appstate.h"
#include "rules/message.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace qv {
namespace {

const QColor kLockGrey(0xC0, 0xC0, 0xC0);

void Tint(QWidget *w, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

} // namespace

void Shell::StyleScreen(QWidget *screen, bool applyAccess)
{
    if (!screen)
        return;
    if (screen != menu_ && !screen->windowTitle().isEmpty()) {
        const QColor back =
            App().screenBackColor.isValid()
                ? App().screenBackColor
                : QApplication::palette().color(QPalette::Button); // system button face
        screen->setAutoFillBackground(true);
        Tint(screen, QPalette::Window, back);
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if (name.startsWith(QLatin1String("fra")) || name.startsWith(QLatin1String("chk"))) {
                w->setAutoFillBackground(true);
                Tint(w, QPalette::Window, back);
            } else if (name.startsWith(QLatin1String("ssg")) ||
                       name.startsWith(QLatin1String("sso"))) {
                Tint(w, QPalette::Button, back);
                Tint(w, QPalette::Window, back);
            }
        }
    }
    if (!applyAccess || App().userType != kLender)
        return;
    // The Lender lock, by the first three letters of each named control.
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue; // Qt's own inner widgets are not controls of the screen
        const QString prefix = name.left(3).toUpper();
        static const QStringList texts{QStringLiteral("TXT"), QStringLiteral("TEX"),
                                       QStringLiteral("MSK"), QStringLiteral("MAS")};
        static const QStringList grids{QStringLiteral("GRD"), QStringLiteral("SSD"),
                                       QStringLiteral("SSG"), QStringLiteral("SSC")};
        static const QStringList buttons{QStringLiteral("OPT"), QStringLiteral("SSO"),
                                         QStringLiteral("CMD")};
        static const QStringList unchanged{QStringLiteral("DAT"), QStringLiteral("LAB"),
                                           QStringLiteral("LBL"), QStringLiteral("PIC"),
                                           QStringLiteral("LIN")};
        if (texts.contains(prefix)) {
            w->setEnabled(false);
            Tint(w, QPalette::Base, kLockGrey);
        } else if (grids.contains(prefix)) {
            w->setEnabled(false);
            Tint(w, QPalette::Base, kLockGrey);
            Tint(w, QPalette::AlternateBase, kLockGrey);
            Tint(w, QPalette::Window, kLockGrey);
        } else if (buttons.contains(prefix)) {
            w->setEnabled(false);
        } else if (!unchanged.contains(prefix)) {
            ShowMessage(QStringLiteral("Control Not Known : ") + name + QStringLiteral("  - ") +
                            prefix,
                        QString(), MsgIcon::None);
        }
    }
}

} // namespace qv
