#pragma once

// A browser in a host window as a page of the main program holds it, with
// the look-ups the tests use.
#include "CloudDocView.h"
#include "ViewTestSupport.h"

#include "WaitUntil.h"
#include "details/ShowEmptyWdt.h"
#include "details/TransferListFrame.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QVBoxLayout>

namespace viewtest {

class BrowserHost
{
public:
    explicit BrowserHost(CloudDocView* (*make)(QWidget*) = nullptr)
        : host(new QFrame)
    {
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        view = make ? make(host) : new CloudDocView(host);
        layout->addWidget(view);
        host->resize(1100, 700);
        host->show();
    }
    ~BrowserHost() { delete host; }

    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Switches to the project, answering the listing with files; true once
    // the listing was shown.
    bool open(const QString& project, const QList<CloudFile>& files)
    {
        BrowserEnvironment::backend().setReply(CmdFileList, fileListReply(files));
        view->setProjUserId(project, QStringLiteral("107651"), QStringLiteral("工程一"));
        return waitUntil([this] { return refreshButton()->isEnabled(); });
    }
    bool refresh()
    {
        QTest::mouseClick(refreshButton(), Qt::LeftButton);
        return waitUntil([this] { return refreshButton()->isEnabled(); });
    }

    QTableWidget* table() const { return view->findChild<QTableWidget*>("CloudDocView_tableWidget"); }
    QListWidget* list() const { return view->findChild<QListWidget*>("CloudDocView_listWidget"); }
    TransferListFrame* panel() const { return host->findChild<TransferListFrame*>(); }
    QTableWidget* transfers() const { return panel()->findChild<QTableWidget*>("TransferListFrame_tableWidget"); }
    ShowEmptyWdt* placeholder() const { return view->findChild<ShowEmptyWdt*>(); }
    QPushButton* refreshButton() const { return view->findChild<QPushButton*>("CloudDocView_m_refreshButton"); }
    QPushButton* transferListButton() const
    {
        return host->findChild<QPushButton*>("CloudDocView_m_fileTransferList");
    }
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* button : view->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QLineEdit* searchField() const { return view->findChild<QLineEdit*>("SearchFrame"); }

    // The full names of the table's rows, top down (hidden rows left out
    // unless asked for).
    QStringList tableNames(bool withHidden = false) const
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row)
            if (withHidden || !table()->isRowHidden(row))
                names << table()->item(row, 0)->data(Qt::UserRole).toString();
        return names;
    }
    QStringList listNames() const
    {
        QStringList ids;
        for (int row = 0; row < list()->count(); ++row)
            if (!list()->item(row)->isHidden())
                ids << list()->item(row)->data(Qt::UserRole).toString();
        return ids;
    }
    void selectRows(const QStringList& names)
    {
        table()->clearSelection();
        for (int row = 0; row < table()->rowCount(); ++row)
            if (names.contains(table()->item(row, 0)->data(Qt::UserRole).toString()))
                table()->selectionModel()->select(table()->model()->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The transfer rows' file names and state texts, top down.
    QStringList transferRows() const
    {
        QStringList rows;
        for (int row = 0; row < transfers()->rowCount(); ++row) {
            auto* status = transfers()->cellWidget(row, 3)->findChild<QLabel*>("TransferStatusFrame_m_colorLabel");
            rows << transfers()->item(row, 0)->text() + QLatin1Char(' ') + status->text();
        }
        return rows;
    }

    QFrame* host;
    CloudDocView* view;
};

} // namespace viewtest
