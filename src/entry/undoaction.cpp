#include "entry/undoaction.h"

#include "entry/mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace qv {
namespace {

ActionHandler &Handler()
{
    static ActionHandler handler;
    return handler;
}

// The caption as the user reads it ("&&" is its ampersand, a single "&" an Alt key), without the
// colon some captions end with.
QString Plain(const QString &caption)
{
    QString text = PlainCaption(caption).simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

void ActionDone(const QString &name)
{
    if (Handler())
        Handler()(name);
}

ActionHandler SetActionHandler(ActionHandler handler)
{
    ActionHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString CaptionOf(const QWidget *field)
{
    if (!field)
        return {};
    // A name of its own says more than a shared caption (a sheet cell names its year).
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    if (const QWidget *window = field->window())
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == field && !Plain(label->text()).isEmpty())
                return Plain(label->text());
    if (auto *button = qobject_cast<const QAbstractButton *>(field);
        button && !Plain(button->text()).isEmpty())
        return Plain(button->text());
    return field->objectName();
}

} // namespace qv
