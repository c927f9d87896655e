#include "UIState.h"

#include "DVNUpdateClass.h"
#include "VQButton.h"

#include <QCoreApplication>

UIStateHolder::UIStateHolder()
    : quit([] { QCoreApplication::quit(); })
{
}

UIStateHolder::~UIStateHolder()
{
    delete m_state;
}

void UIStateHolder::set(UIState* state, DVNUpdateClass* form)
{
    // A released state goes once the event loop is back: it may still be
    // running the slot that switched.
    if (m_state)
        m_state->deleteLater();
    m_state = state;
    QObject::connect(form->updateBtn, &QPushButton::clicked, state, &UIState::onUpdateClick);
    state->m_holder = this;
    state->m_form = form;
    state->enter(form);
}

UIState::~UIState() = default;

bool UIState::isBusy() const
{
    return false;
}

void UIState::onUpdateClick()
{
    doAction();
}

void UIState::switchTo(UIState* next)
{
    QObject::disconnect(m_form->updateBtn, nullptr, this, nullptr);
    m_holder->set(next, m_form);
}

QWidget* UIState::window() const
{
    return m_form->updateBtn->window();
}
