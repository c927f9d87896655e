#pragma once

#include "DVNUpdateClass.h"
#include "UIState.h"

#include <QFrame>

// The updater's page: the form and the state that drives it. While the state
// is busy (closing the main program, installing) the window it sits in
// refuses to close.
class DVNUpdate : public QFrame
{
    Q_OBJECT
public:
    explicit DVNUpdate(QWidget* parent);
    ~DVNUpdate() override;

    // Gives the page its first state.
    void setState(UIState* state);
    UIState* state() const { return m_holder.current(); }
    bool isBusy() const;

    DVNUpdateClass& form() { return m_form; }
    UIStateHolder& holder() { return m_holder; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DVNUpdateClass m_form;
    UIStateHolder m_holder;
};
