#pragma once
// The seam through which the framework's save paths (a field left, a box clicked or a code
// picked, a grid row written, inserted or deleted) say that a user's action has written its rows.
// The shell turns every such action into one step of Undo and Redo, named after the field or
// column ("Undo Loan Amount").
#include <QString>
#include <functional>

class QWidget;

namespace qv {

using ActionHandler = std::function<void(const QString &name)>;
// Called after the action's rows were written. Without a handler nothing happens.
void ActionDone(const QString &name);
// Installs the handler; returns the previous one.
ActionHandler SetActionHandler(ActionHandler handler);

// The caption of a field: the text of the label whose buddy it is, without its "&" and a trailing
// ":"; the field's object name when it has no caption.
QString CaptionOf(const QWidget *field);

} // namespace qv
