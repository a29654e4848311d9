/*
 * Wraps the application's style in a proxy that redraws one primitive, the focus frame of check
 * boxes and option buttons, and hands the rest on. Separately, it finds out whether the desktop
 * wants high contrast, from an environment variable first and then from the gsettings tool.
 */
#include "app/focusstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyleOption>

namespace qv {
namespace {

// Check boxes and option buttons get a solid two-pixel ring in the window's text colour (black on
// the grey of a screen: far above 3:1); every other focus frame is the style's own.
class FocusRingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect && (qobject_cast<const QCheckBox *>(widget) ||
                                             qobject_cast<const QRadioButton *>(widget))) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(QPen(option->palette.color(QPalette::WindowText), 2));
            painter->setBrush(Qt::NoBrush);
            // The two-pixel pen is centred on the line, so the inset of 1 keeps the ring inside:
            // for x from 0 to 20 the lines run at 1 and 19 and cover 0 to 2 and 18 to 20.
            painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

bool GSettingIsTrue(const QString &schema, const QString &key)
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return false;
    QProcess query;
    query.start(gsettings, {QStringLiteral("get"), schema, key});
    // This blocks the caller, so a hanging tool is killed after 1.5 seconds and counts as "not
    // set".
    if (!query.waitForFinished(1500)) {
        query.kill();
        query.waitForFinished(500);
        return false;
    }
    return query.exitCode() == 0 &&
           QString::fromUtf8(query.readAllStandardOutput()).trimmed() == QLatin1String("true");
}

} // namespace

bool DesktopAsksHighContrast()
{
    if (qEnvironmentVariable("GTK_THEME")
            .contains(QLatin1String("HighContrast"), Qt::CaseInsensitive))
        return true;
    return GSettingIsTrue(QStringLiteral("org.gnome.desktop.a11y.interface"),
                          QStringLiteral("high-contrast"));
}

void InstallFocusRingStyle()
{
    if (!qApp || dynamic_cast<FocusRingStyle *>(QApplication::style()))
        return;
    // The proxy gets the style's name, not the object, because setStyle may delete the old style
    // while the proxy would still be using it.
    QApplication::setStyle(new FocusRingStyle(QApplication::style()->name()));
}

} // namespace qv
