#pragma once

#include "ActivationKey.h"
#include "KXRightClickMenu.h"
#include "KXUIUtilityGlobal.h"

#include <QLineEdit>
#include <QMouseEvent>

// The line edit of the widget library. With the strong-focus flag set it
// reports every mouse release as clicked() (a form row opens a picker that
// way), and so does Space, Return or Enter while it is read-only, so that
// the picker opens from the keyboard too. Its context menu is the system's
// edit menu.
class KXUI_EXPORT VQLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit VQLineEdit(QWidget* parent)
        : VQLineEdit(QStringLiteral("VQLineEdit"), parent)
    {
    }

    VQLineEdit(const QString& objectName, QWidget* parent)
        : QLineEdit(parent)
    {
        setObjectName(objectName);
    }

    void setHasStrongFocus(bool strong) { m_hasStrongFocus = strong; }
    bool hasStrongFocus() const { return m_hasStrongFocus; }

signals:
    // Declared for the rows built on the line edit; the line edit itself does
    // not emit them.
    void focusIn();
    void focusOut();
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        if (m_hasStrongFocus)
            emit clicked();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_hasStrongFocus || !isReadOnly() || !isActivationKey(event)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (!event->isAutoRepeat())
            emit clicked();
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        KXRightClickMenu::popupRightClickMenu(this, event);
    }

private:
    bool m_hasStrongFocus = false;
};
