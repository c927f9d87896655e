/*
 * Builds the updater's dialog, puts the DVNUpdate page into it and picks the first state from the
 * mode. The close button is rerouted to close, so that DVNUpdate's close filtering can refuse
 * while a state is busy. exec runs the dialog modally, and closeRequested is how a close asked
 * from outside reaches it.
 */
#include "UpdaterWindow.h"

#include "DVNUpdate.h"
#include "DlgTitleBar.h"
#include "UncheckUpdateState.h"
#include "UpdaterTexts.h"
#include "VQStaticDialog.h"
#include "WaitForUpdateState.h"
#include "details/UpdaterResources.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>

UpdaterWindow::UpdaterWindow(int mode)
    : m_dialog(new VQStaticDialog(nullptr))
{
    initUpdaterResources();
    m_dialog->setTitleTxt(UpdaterTexts::windowTitle());
    m_dialog->setWindowTitle(UpdaterTexts::windowTitle());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/resources/icon1.png")));
    // The close button asks like any other close, so a busy page can refuse.
    QObject::disconnect(m_dialog->titlebar(), &DlgTitleBar::closeSignal, m_dialog, &QDialog::reject);
    QObject::connect(m_dialog->titlebar(), &DlgTitleBar::closeSignal, m_dialog, &QWidget::close);

    m_page = new DVNUpdate(m_dialog);
    m_dialog->setBottomHalf(m_page);

    // Modes 1 and 2 skip the check and start at the download page; any other value, 0 included,
    // starts unchecked.
    if (mode == 1 || mode == 2)
        m_page->setState(new WaitForUpdateState);
    else
        m_page->setState(new UncheckUpdateState);
    if (mode == 2) {
        // Once the window is up, so that what the action says has a window.
        DVNUpdate* page = m_page;
        // A zero-length single shot runs on the first pass of the event loop, that is after exec
        // has shown the dialog; with the page as context it is dropped if the page is gone.
        QTimer::singleShot(0, m_page, [page] { page->state()->doAction(); });
    }
}

UpdaterWindow::~UpdaterWindow()
{
    // The dialog has no parent, so it is deleted here, and the page goes with it as its child.
    delete m_dialog;
}

int UpdaterWindow::modeFromArguments(const QStringList& arguments)
{
    // For the arguments "updater 2" this gives 2; a missing or non-numeric argument gives 0, since
    // toInt returns 0 on failure.
    return arguments.size() > 1 ? arguments.at(1).toInt(nullptr, 10) : 0;
}

int UpdaterWindow::exec()
{
    return m_dialog->exec();
}

void UpdaterWindow::closeRequested()
{
    m_dialog->close();
}
