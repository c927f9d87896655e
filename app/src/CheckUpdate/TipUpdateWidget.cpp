/*
 * Keeps the single update tip behind a guarded pointer, so callers reach it through
 * tipUpdateWidget, and a click opens the updater at mode 1.
 */
#include "CheckUpdate/TipUpdateWidget.h"

#include "CheckUpdate/CheckUpdateActivity.h"
#include "details/ProgramResources.h"

#include <QPointer>

namespace {

QPointer<TipUpdateWidget>& theTip()
{
    // QPointer turns null once the tip is deleted, so tipUpdateWidget never hands out a dangling
    // tip.
    static QPointer<TipUpdateWidget> tip;
    return tip;
}

} // namespace

TipUpdateWidget::TipUpdateWidget(QWidget* parent)
    : VQLabel(QStringLiteral("TipUpdateWidget"), parent)
{
    initProgramResources();
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("发现新版本，点击更新"));
    hide();
}

void TipUpdateWidget::clicked()
{
    hide();
    CheckUpdateActivity::openUpdater(1, window());
}

void createTipUpdateWidget(QWidget* parent)
{
    auto* tip = new TipUpdateWidget(parent);
    theTip() = tip;
    // Queued: the updater starts after the press has been handled.
    tip->connectClicked(tip, SLOT(clicked()), Qt::QueuedConnection);
}

TipUpdateWidget* tipUpdateWidget()
{
    return theTip();
}
