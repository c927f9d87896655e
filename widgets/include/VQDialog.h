#pragma once

#include "KXUIUtilityGlobal.h"
#include "VQDialogBase.h"

class QLayout;
class QVBoxLayout;

// A dialog of the family whose content is stacked vertically under the title
// bar.
class KXUI_EXPORT VQDialog : public VQDialogBase
{
    Q_OBJECT
public:
    explicit VQDialog(QWidget* parent = nullptr);
    VQDialog(const QString& title, QWidget* parent);

    void addSubWidget(QWidget* widget);
    void addSpacing(int size);
    void addSubLayout(QLayout* layout);
    void addStretch(int stretch);
    // Takes the widget out of the layout without deleting it.
    void removeSubWidget(QWidget* widget);
    // Takes the parent widget's size (no parent: nothing happens).
    void resizeToToParentDlg();
    void hideTitleBar();

private:
    QVBoxLayout* m_mainLayout;
};
