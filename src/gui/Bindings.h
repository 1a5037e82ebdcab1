#pragma once

#include <QAbstractButton>
#include <QAction>

namespace tabulo::gui {

// A push button that does what an action does and is enabled when it is.
inline void BindToAction(QAbstractButton* button, QAction* action) {
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
}

}  // namespace tabulo::gui
