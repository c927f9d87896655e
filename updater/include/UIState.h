#pragma once

#include "UpdatePackage.h"

#include <QObject>

#include <functional>

class DVNUpdateClass;
class UIState;
class QWidget;

// The frame's current state, and what the states need of the program around
// them. Setting a state connects the update button to it and enters it; a
// state released by a switch is deleted once control is back in the event
// loop, so a state may switch from inside its own slot.
class UIStateHolder
{
public:
    UIStateHolder();
    ~UIStateHolder();

    UIStateHolder(const UIStateHolder&) = delete;
    UIStateHolder& operator=(const UIStateHolder&) = delete;

    // Takes state, connects the button to it and enters it with the form.
    void set(UIState* state, DVNUpdateClass* form);
    UIState* current() const { return m_state; }

    // Ends the program after a successful installation.
    std::function<void()> quit;
    // How long the main program may take to end after it was asked to close.
    int closeWaitMs = 15000;
    // The largest package downloaded (bytes).
    qint64 packageLimit = UpdatePackage::kMaxSize;

private:
    UIState* m_state = nullptr;
};

// One step of the updater: what its page shows and what its button does.
class UIState : public QObject
{
    Q_OBJECT
public:
    ~UIState() override;

    // While busy the updater's window refuses to close.
    virtual bool isBusy() const;
    virtual void doAction() = 0;
    virtual void enter(DVNUpdateClass* form) = 0;

public slots:
    void onUpdateClick();

protected:
    UIState() = default;

    // Hands the page to next: the button leaves this state, next is entered,
    // and the holder releases this one. Touch nothing of this state after it.
    void switchTo(UIState* next);
    // The window the state's prompts and questions belong to.
    QWidget* window() const;

    UIStateHolder* m_holder = nullptr;
    DVNUpdateClass* m_form = nullptr;

private:
    friend class UIStateHolder;
};
